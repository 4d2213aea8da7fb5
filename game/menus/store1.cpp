#include "game/menus/store1.h"

namespace game {

namespace {
constexpr int kCoinsFirstRun = 10;
constexpr int kAirStrikesFirstRun = 1;
constexpr int kMedicFirstRun = 1;
}  // namespace

void store1::awake() { create_keys(kCoinsFirstRun, kAirStrikesFirstRun, kMedicFirstRun, false); }

VARNOK_REGISTER(store1) {}

}  // namespace game
