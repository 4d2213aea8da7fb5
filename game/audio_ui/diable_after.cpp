/*
 * Enabling schedules disable by its registered name, so the string in invoke and the one in the
 * registration must match.
 */
#include "game/audio_ui/diable_after.h"

namespace game {

void diable_after::on_enable() { invoke("disable", disable_after); }

void diable_after::disable() { game_object().set_active(false); }

VARNOK_REGISTER(diable_after) {
    reg.field("disable_after", &diable_after::disable_after).handler("disable", &diable_after::disable);
}

}  // namespace game
