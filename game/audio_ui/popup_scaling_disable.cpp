#include "game/audio_ui/popup_scaling_disable.h"

#include "game/session/game_manager1.h"

namespace game {

bool popup_scaling_disable::start_sound_allowed() const { return !GameManager1::isSoundMute; }

void popup_scaling_disable::at_sound_mark() {
    // Marks the follow-ups as shown without showing them, and stays sound-driven.
    once = true;
    spawn_effect({instantiate_x_pos, instantiate_y_pos, instantiate_z_pos});
}

VARNOK_REGISTER(popup_scaling_disable) {
    describe_popup_scaling(reg);
    reg.field("instantiate_x_pos", &popup_scaling_disable::instantiate_x_pos)
        .field("instantiate_y_pos", &popup_scaling_disable::instantiate_y_pos);
}

}  // namespace game
