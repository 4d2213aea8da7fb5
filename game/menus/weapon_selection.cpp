/*
 * Lets the player browse, buy and take a rifle into a level. Browsing changes only current_weapon
 * and the model on show; set_game_data_values copies that choice and its stats into the shared
 * game_data when the panel opens and again when the player moves on. Weapons are numbered from 1,
 * matching their index in guns, so entry 0 is never shown. The next button leads through the
 * store, which comes back to this panel, and play hands the gameplay scene to the loading panel.
 */
#include "game/menus/weapon_selection.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/menus/menu_common.h"
#include "game/shared/ad_layer.h"
#include "game/shared/game_data.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
constexpr const char* kGameplayScene = "1";
}

void weapon_selection::awake() {
    // Both weapons are unlocked without payment. A number of 0 or less is skipped, so a scene can
    // leave either one out.
    for (int owned : {rpg_indexer, starter_weapon}) {
        if (owned > 0) profile::create(profile::weapons_unlocked(owned), 1);
    }
}

// show_chosen_weapon has to run before set_game_data_values, which uses the current_weapon it
// sets.
void weapon_selection::on_enable() {
    show_total_coins();
    show_chosen_weapon();
    set_game_data_values();
    // Entry 0 is not counted: a guns list of 8 entries gives 7 weapons. This replaces a
    // total_weapons value set in scene data.
    total_weapons = static_cast<int>(guns.size()) - 1;
}

void weapon_selection::show_weapon(int number, bool shown) {
    // Numbers outside the list are ignored, so callers need not check before hiding or showing a
    // model.
    if (number >= 1 && number < static_cast<int>(guns.size())) menu::set_active(guns[static_cast<std::size_t>(number)], shown);
}

// Asks game_data for the chosen weapon, giving the highest valid number, and visits each model so
// that no more than the chosen one stays visible.
void weapon_selection::show_chosen_weapon() {
    int chosen = game_data::Instance()->chosen_weapon_of(static_cast<int>(guns.size()) - 1);
    for (int i = 1; i < static_cast<int>(guns.size()); ++i) show_weapon(i, i == chosen);
    current_weapon = chosen;
}

void weapon_selection::set_game_data_values() {
    game_data* data = game_data::Instance();
    data->set_ist_weapon_no(current_weapon);
    // A weapon with no stored stat gets 0 for it.
    data->ist_clip_size = profile::get(profile::weapon_stat(current_weapon, "clipsize"), 0);
    data->ist_damage = profile::get(profile::weapon_stat(current_weapon, "damage"), 0);
    data->zoom = profile::get(profile::weapon_stat(current_weapon, "zoom"), 0);
}

// A wep_no of 0 or more jumps straight to that weapon; a negative one steps forward and wraps, so
// with 7 weapons 7 is followed by 1. The old model is hidden before the number changes, as the
// number is what finds it.
void weapon_selection::next_weapon_btn_click(int wep_no) {
    show_weapon(current_weapon, false);
    if (wep_no >= 0) current_weapon = wep_no;
    else current_weapon = current_weapon >= total_weapons ? 1 : current_weapon + 1;
    show_weapon(current_weapon, true);
    menu::click();
}

void weapon_selection::prev_weapon_btn_click() {
    show_weapon(current_weapon, false);
    // Wraps the other way: from weapon 1 back to total_weapons.
    current_weapon = current_weapon <= 1 ? total_weapons : current_weapon - 1;
    show_weapon(current_weapon, true);
    menu::click();
}

// coins_req is the path of the label that shows the price, not the price itself. The amount is
// parsed from that label's text, and an unreadable one ends the purchase with a log line and no
// charge.
void weapon_selection::buy_weapon(std::string coins_req) {
    int coins = profile::get(profile::total_coins);
    int price = 0;
    auto* label = menu::object_at(coins_req, "weapon_selection");
    auto* text = label ? label->get_component<engine::Text>() : nullptr;
    if (!text || !menu::parse_price(text->text, price)) {
        engine::log("weapon_selection: no price to read at '" + coins_req + "'");
    } else if (coins >= price) {
        // The weapon is unlocked and made the choice in game_data first, because
        // show_chosen_weapon asks game_data again and overwrites current_weapon with the answer.
        profile::set(profile::weapons_unlocked(current_weapon), 1);
        game_data::Instance()->set_ist_weapon_no(current_weapon);
        for (int i = 1; i < static_cast<int>(guns.size()); ++i) show_weapon(i, false);
        show_chosen_weapon();
        // Uses the balance read at the top: 1500 coins and a price of 1200 leave 300. It is stored
        // before the displays refresh, so they show the new total.
        profile::set(profile::total_coins, coins - price);
        menu::record_spend("weapon", profile::weapons_unlocked(current_weapon).name, 1, price, coins - price);
        menu::refresh_value_displays();
    } else {
        menu::set_active(not_enough_coinobj, true);
    }
    menu::click();
}

void weapon_selection::next_pressed() {
    menu::click();
    // Browsing does not touch game_data, so the rifle now on show is copied before the panel
    // closes.
    set_game_data_values();
    game_object().set_active(false);
    menu::set_active(store_panel, true);
    // The store's play comes back here and goes on into the level with this rifle.
    if (auto* store = store_panel.get()) store->send_message(msg::set_prev_panel, engine::Value(&game_object()));
}

void weapon_selection::back_pressed() {
    menu::click();
    game_object().set_active(false);
    menu::set_active(level_sel_panel, true);
}

void weapon_selection::play_btn_pressed() {
    // The store can call this directly after reopening the panel, so the choice is written here
    // too and does not rely on next_pressed.
    set_game_data_values();
    if (auto* loading = loading_panel.get()) {
        loading->set_active(true);
        // The loading panel is switched on first and then told which scene to load.
        loading->send_message(msg::start_loading, std::string(kGameplayScene));
    }
    game_object().set_active(false);
    menu::click("GameStart");
}

void weapon_selection::rate_us_pressed() {
    menu::click();
    ad_layer::open_link("rate");
}

void weapon_selection::show_total_coins() { menu::refresh_value_displays(); }

VARNOK_REGISTER(weapon_selection) {
    reg.field("guns", &weapon_selection::guns)
        .field("total_weapons", &weapon_selection::total_weapons)
        .field("not_enough_coinobj", &weapon_selection::not_enough_coinobj)
        .field("level_sel_panel", &weapon_selection::level_sel_panel)
        .field("store_panel", &weapon_selection::store_panel)
        .field("loading_panel", &weapon_selection::loading_panel)
        .field("rpg_indexer", &weapon_selection::rpg_indexer)
        .field("starter_weapon", &weapon_selection::starter_weapon)
        .handler("next_weapon_btn_click", &weapon_selection::next_weapon_btn_click)
        .handler("prev_weapon_btn_click", &weapon_selection::prev_weapon_btn_click)
        .handler("buy_weapon", &weapon_selection::buy_weapon)
        .handler("next_pressed", &weapon_selection::next_pressed)
        .handler("back_pressed", &weapon_selection::back_pressed)
        .handler("play_btn_pressed", &weapon_selection::play_btn_pressed)
        .handler("rate_us_pressed", &weapon_selection::rate_us_pressed)
        .handler("show_total_coins", &weapon_selection::show_total_coins);
}

}  // namespace game
