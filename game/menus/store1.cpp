/*
 * Runs the shared store start-up with its own coin and item counts and without the rate-us key.
 */
#include "game/menus/store1.h"

namespace game {

namespace {
constexpr int kStore1CoinsFirstRun = 10;
constexpr int kStore1AirStrikesFirstRun = 1;
constexpr int kStore1MedicFirstRun = 1;
}  // namespace

void store1::awake() { create_keys(kStore1CoinsFirstRun, kStore1AirStrikesFirstRun, kStore1MedicFirstRun, false); }

VARNOK_REGISTER(store1) {}

}  // namespace game
