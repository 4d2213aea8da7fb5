/*
 * Reads the weapon's stored clip size whenever the row is enabled and sets the pips, the price and
 * the button from it; awake creates the stored value beforehand.
 */
#include "game/menus/clip_size_controller.h"

#include "engine/ui/text.h"
#include "game/menus/menu_common.h"
#include "game/shared/local_number.h"
#include "game/shared/profile_keys.h"

namespace game {

void clip_size_controller::awake() {
    weapon_name = std::to_string(weapon_number);
    profile::create(profile::weapon_stat(weapon_number, "clipsize"), initial_value);
}

void clip_size_controller::on_enable() {
    int v = profile::get(profile::weapon_stat(weapon_number, "clipsize"));
    // With v at 2 and four entries, pips 1 and 2 show and 3 does not.
    for (std::size_t i = 1; i < blips.size(); ++i) menu::set_active(blips[i], static_cast<int>(i) <= v);
    auto* price = upgrade_price_text.get();
    if (v < final_value) {
        menu::set_active(upgrade_btn, true);
        std::size_t next = static_cast<std::size_t>(v + 1);
        // Prices are indexed by the level being bought: at level 1 the text shows entry 2. A list
        // too short for that leaves the text blank.
        if (price) price->text = next < upgrade_prices.size() ? local::number(upgrade_prices[next]) : "";
    } else {
        menu::set_active(upgrade_btn, false);
        if (price) price->text.clear();
    }
}

VARNOK_REGISTER(clip_size_controller) {
    reg.field("weapon_number", &clip_size_controller::weapon_number)
        .field("initial_value", &clip_size_controller::initial_value)
        .field("final_value", &clip_size_controller::final_value)
        .field("upgrade_price_text", &clip_size_controller::upgrade_price_text)
        .field("upgrade_btn", &clip_size_controller::upgrade_btn)
        .field("blips", &clip_size_controller::blips)
        .field("upgrade_prices", &clip_size_controller::upgrade_prices);
}

}  // namespace game
