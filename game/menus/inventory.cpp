/*
 * An upgrade row works from one stored level, whose key awake builds from the weapon number and
 * inventory_name. show_next_price puts the next level's price in the label and its number in
 * next_invent_no, and upgrade_pressed buys from exactly those two. So fill_bar or activate_blips
 * has to run before a press can buy the right level.
 */
#include "game/menus/inventory.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/menu_common.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
constexpr float kFillPerLevel = 0.2f;  // five levels fill the bar
}

void inventory::awake() {
    weapon_name = profile::weapon_stat(weapon_number, inventory_name).name;
    profile::create(profile::IntKey{weapon_name}, initial_value);
}

int inventory::level() const { return profile::get(profile::IntKey{weapon_name}, 0); }

void inventory::show_next_price(int v) {
    auto* price = upgrade_price_text.get();
    if (v < final_value) {
        // The list is indexed by the level to buy: at level 2 the price is entry 3, and a missing
        // entry leaves the label blank.
        std::size_t next = static_cast<std::size_t>(v + 1);
        if (price) price->text = next < upgrade_prices.size() ? local::number(upgrade_prices[next]) : "";
        next_invent_no = v + 1;
    } else {
        menu::set_active(upgrade_btn, false);
        if (price) price->text.clear();
        next_invent_no = v;
    }
}

void inventory::fill_bar() {
    int v = level();
    // Level 3 fills the bar to 0.6.
    if (auto* bar = bar_image.get()) bar->fill_amount = static_cast<float>(v) * kFillPerLevel;
    show_next_price(v);
}

void inventory::activate_blips() { show_next_price(level()); }

void inventory::upgrade_pressed() {
    int coins = profile::get(profile::total_coins);
    int price = 0;
    auto* text = upgrade_price_text.get();
    // The price charged is the one on the label, read back from its text; text that gives no price
    // ends the press with nothing spent.
    if (!text || !menu::parse_price(text->text, price)) {
        engine::log("inventory: " + weapon_name + " has no price to pay");
        return;
    }
    // Coins equal to the price are enough.
    if (coins < price) {
        menu::set_active(not_enough_coinobj, true);
        return;
    }
    const int bought = next_invent_no;  // fill_bar moves it on to the level after
    profile::set(profile::IntKey{weapon_name}, bought);
    engine::log("next invent number is " + std::to_string(bought));
    fill_bar();
    profile::set(profile::total_coins, coins - price);
    menu::record_spend("upgrade", weapon_name, bought, price, coins - price);
    // The coin total has changed by now, so the panel is told to show it again.
    if (auto* panel = transform().root().transform().find("Weapon_Selection")) panel->send_message(msg::show_total_coins);
}

VARNOK_REGISTER(inventory) {
    reg.field("inventory_name", &inventory::inventory_name)
        .field("weapon_number", &inventory::weapon_number)
        .field("initial_value", &inventory::initial_value)
        .field("final_value", &inventory::final_value)
        .field("upgrade_prices", &inventory::upgrade_prices)
        .field("upgrade_price_text", &inventory::upgrade_price_text)
        .field("upgrade_btn", &inventory::upgrade_btn)
        .field("not_enough_coinobj", &inventory::not_enough_coinobj)
        .field("bar_image", &inventory::bar_image)
        .handler("upgrade_pressed", &inventory::upgrade_pressed)
        .handler("fill_bar", &inventory::fill_bar)
        .handler("activate_blips", &inventory::activate_blips);
}

}  // namespace game
