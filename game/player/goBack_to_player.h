#pragma once
// The kill-cam's flight back to the player after the kill; the golden-bullet
// flag clears when it arrives.
#include "engine/core/object.h"

namespace game {

class goBack_to_player : public engine::Component {
public:
    static constexpr float kArrivedWithin = 5.f;

    float speed = 300.f;
    bool start_going_back = false;
    engine::Ref<engine::GameObject> target_obj;
    engine::Ref<engine::GameObject> player_trans;

    void start() override;
    void update() override;
    void start_backing(engine::Ref<engine::GameObject> target);
};

}  // namespace game
