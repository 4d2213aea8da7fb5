#pragma once
// A helicopter: flies in to the destination paired with its spawn point, turns
// to the player, hovers and switches its mounted weapon on; destroyed by heavy
// damage (leaving a wreck and a blast) or by an instant "explode".
#include "engine/core/routine.h"
#include "game/enemies/vehicles/flying_vehicle.h"

namespace engine {
class Animation;
}

namespace game {

class heli_controller : public flying_vehicle {
public:
    engine::Ref<engine::Animation> heli_moving_anim;
    engine::TemplateRef destroyed_Heli;
    engine::Ref<engine::GameObject> arrow_Quad;
    bool start_moving = false;
    bool send_co_call = true;  // the fire routine has not been started

    heli_controller();
    void start() override;
    void update() override;

private:
    void spawn_wreck(const engine::vec3& at) override;
    engine::Routine fire_after_turn();
};

}  // namespace game
