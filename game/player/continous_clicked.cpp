/*
 * Polls the button instead of waiting for a click. start() looks up the player and its
 * FPSInputController once, and update() calls shoot_pressed() on each frame of a hold. With no
 * player it stays idle after one log line, while a missing controller is logged on every held
 * frame.
 */
#include "game/player/continous_clicked.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/player/fps_input_controller.h"
#include "game/shared/names.h"

namespace game {

void continous_clicked::start() {
    auto* player = engine::find_with_tag(tags::Player);
    if (!player) {
        engine::log("Player object is not found");
        return;
    }
    player_found_ = true;
    input_controller_script = player->get_component<FPSInputController>();
}

void continous_clicked::update() {
    if (!player_found_) return;
    auto* button = get_component<engine::Button>();
    if (!button || !button->held()) return;
    if (input_controller_script) {
        input_controller_script->shoot_pressed();
    } else {
        engine::log("FPSInputController is not found on player");
    }
}

VARNOK_REGISTER(continous_clicked) {}

}  // namespace game
