#pragma once
// The air-strike jet: set up on the player's post, then after 1.5 s a run across
// it; the run's first frame releases the strike on every vehicle and soldier.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class air_strike_movement : public engine::Component {
public:
    engine::Ref<engine::GameObject> player_trans;
    engine::vec3 start_pos{0.f};
    engine::vec3 final_pos{0.f};
    bool can_move = false;
    bool call_destruction = false;

    void start() override;
    void update() override;

private:
    engine::Routine begin_run();
    engine::Routine strike();
};

}  // namespace game
