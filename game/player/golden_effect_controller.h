#pragma once
// The golden bullet's flight and kill: a slow-motion shot on the last soldier,
// followed by its own camera, that deals the killing hit on arrival.
#include "engine/anim/animation.h"
#include "engine/core/object.h"
#include "game/shared/play_state.h"

namespace game {

class golden_effect_controller : public engine::Component {
public:
    // A golden bullet or its camera is active: the gun refuses shots and the
    // enemies hold still and hold fire.
    static inline bool& is_golden_bullet = play::golden_bullet_active;

    engine::Ref<engine::GameObject> cam_object;  // the kill-cam, a child with the clip "cam_anim1"
    engine::vec3 final_target{0.f};
    engine::Ref<engine::GameObject> final_gb;
    bool start_movement = false;
    engine::vec3 start_position{0.f};
    float speed_lerper = 0.f;
    float time_of_lerper = 0.55f;
    engine::Ref<engine::GameObject> zoom_panel;
    engine::Ref<engine::Animation> cam_anim;

    void awake() override;
    void start() override;
    void update() override;

    void set_final_target(engine::vec3 point);
    void set_final_gb(engine::Ref<engine::GameObject> target);
    void start_moving();

private:
    void kill();
};

}  // namespace game
