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

VARNOK_REGISTER(InGameGUI) { reg.handler("Hide_Banner", &InGameGUI::Hide_Banner); }

}  // namespace game
