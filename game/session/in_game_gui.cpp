#include "game/session/in_game_gui.h"

#include "engine/core/world.h"

namespace game {

namespace {
constexpr float kFirePermitDelay = 0.3f;
}

void InGameGUI::awake() { Mode = 0; }

void InGameGUI::start() { can_fire = false; }

engine::Routine InGameGUI::permit_to_fire() {
    co_await engine::wait_seconds(kFirePermitDelay);
    can_fire = true;
}

void InGameGUI::Hide_Banner() {
    // The banner belongs to the ads layer, which this build does not carry yet:
    // there is no banner on screen to hide.
}

void InGameGUI::set_items_gui_values(int air_strikes, int medic_kits, int shields) {
    air_strike_value = air_strikes;
    medic_kit_value = medic_kits;
    shield_value = shields;
}

VARNOK_REGISTER(InGameGUI) { reg.handler("Hide_Banner", &InGameGUI::Hide_Banner); }

}  // namespace game
