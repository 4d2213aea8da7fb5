/*
 * Gives the store's profile keys their first-run values in awake, then reads them into members in
 * start and asks its own object to refresh. The shared base does the work, and a derived screen
 * supplies only its starting amounts.
 */
#include "game/menus/store.h"

#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
constexpr int kCoinsFirstRun = 0;
// store_selection.cpp passes the same 4 air strikes and 2 medic kits for these keys, so a change
// here has to be made there too for the two to agree.
constexpr int kAirStrikesFirstRun = 4;
constexpr int kMedicFirstRun = 2;
}  // namespace

void legacy_store_base::create_keys(int coins, int air_strikes, int medic_kits, bool with_rate_us_pressed) {
    profile::create(profile::total_coins, coins);
    profile::create(profile::air_strike_count, air_strikes);
    profile::create(profile::medic_pack_count, medic_kits);
    profile::create(profile::armour_selected, *profile::armour_selected.first_run);
    profile::create(profile::armour_equipped, *profile::armour_equipped.first_run);
    if (with_rate_us_pressed) profile::create(profile::rate_us_pressed, *profile::rate_us_pressed.first_run);
}

void legacy_store_base::start() {
    armour_selected = profile::get(profile::armour_selected);
    total_coins = profile::get(profile::total_coins);
    air_strike_count = profile::get(profile::air_strike_count);
    medic_pack_count = profile::get(profile::medic_pack_count);
    // Sent last, once the keys exist and the members are loaded.
    send_message(msg::refresh_values);
}

void store::awake() { create_keys(kCoinsFirstRun, kAirStrikesFirstRun, kMedicFirstRun, true); }

VARNOK_REGISTER(store) {}

}  // namespace game
