/*
 * Sets the speed once, in start, for the clip named by animation_name; without an animation player
 * it does nothing.
 */
#include "game/audio_ui/animation_acc_time.h"

namespace game {

void animation_acc_time::start() {
    anim_com = get_component<engine::Animation>();
    if (anim_com) anim_com->set_speed(animation_name, 0.3f);
}

VARNOK_REGISTER(animation_acc_time) { reg.field("animation_name", &animation_acc_time::animation_name); }

}  // namespace game
