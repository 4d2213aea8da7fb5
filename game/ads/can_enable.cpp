/*
 * Switches its object off according to the release gate, the remove-ads purchase and three flags.
 * It only ever deactivates: nothing here turns the object on again.
 */
#include "game/ads/can_enable.h"

#include "game/ads/read_date.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
bool ads_removed() { return profile::get(profile::RemoveAds) == 1; }
}  // namespace

void can_enable::apply() {
    // A remove button follows the purchase alone, so the gate below never hides it.
    if (is_remove_button) {
        if (ads_removed()) game_object().set_active(false);
        return;
    }
    if (!read_date::dev_release && !can_show_without_date && !is_language_changer_button) {
        game_object().set_active(false);
        return;
    }
    disable_obj();
}

void can_enable::disable_obj() {
    // The language button is exempt here as it is from the gate, so it stays in both cases.
    if (ads_removed() && !is_language_changer_button) game_object().set_active(false);
}

VARNOK_REGISTER(can_enable) {
    reg.field("is_language_changer_button", &can_enable::is_language_changer_button)
        .field("can_show_without_date", &can_enable::can_show_without_date)
        .field("is_remove_button", &can_enable::is_remove_button)
        .handler("disable_obj", &can_enable::disable_obj);
}

}  // namespace game
