#pragma once
// The bird's kill sequence: the view turns to the bird and freezes in slow
// motion while a full-screen image fades in; then the bird is told to strike.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Animation;
}

namespace game {

class enemy_effect_controller : public engine::Component {
public:
    engine::Ref<engine::GameObject> fade_in_object;
    engine::Ref<engine::GameObject> player_obj;
    engine::Ref<engine::Component> touch_script;  // the player's look control
    engine::Ref<engine::Component> fade_inout_script;  // the screen_fade it waits on
    engine::Ref<engine::Component> enemy_anim;

    void start() override;

    void start_the_effect(engine::Ref<engine::Component> bird_clips);

private:
    engine::Routine wait_for_fade();
};

}  // namespace game
