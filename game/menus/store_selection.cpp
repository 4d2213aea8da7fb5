/*
 * Runs the store panel, where coins buy medic kits, air strikes and armour. A buy message carries
 * the path of the pressed button, whose purchase_meta gives price and amount; pay takes the coins,
 * buy stores the goods, and refresh_counts reloads the cached totals and redraws the displays. The
 * same panel serves the main menu and a level, told apart in start by looking for a Player object.
 * In a level the world stands still while the panel is open, and leave starts it again.
 */
#include "game/menus/store_selection.h"

#include "engine/core/world.h"
#include "game/menus/menu_common.h"
#include "game/menus/purchase_meta.h"
#include "game/menus/weapon_selection.h"
#include "game/session/game_manager.h"
#include "game/shared/ad_layer.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
constexpr int kStoreMedicFirstRun = 2;
constexpr int kStoreAirStrikeFirstRun = 4;
// Tabs are picked by their index in btn_active and panels, and the panel opens on index 1.
constexpr int kFirstTab = 1;
}  // namespace

void store_selection::start() {
    profile::create(profile::total_coins, *profile::total_coins.first_run);
    profile::create(profile::air_strike_count, kStoreAirStrikeFirstRun);
    profile::create(profile::medic_pack_count, kStoreMedicFirstRun);
    profile::create(profile::armour_selected, *profile::armour_selected.first_run);
    profile::create(profile::armour_equipped, *profile::armour_equipped.first_run);
    profile::create(profile::rate_us_propmt, *profile::rate_us_propmt.first_run);
    // Has to be known before refresh_counts and the freeze below, since both depend on it.
    is_game_play = engine::find_with_tag(tags::Player) != nullptr;
    refresh_counts();
    if (is_game_play) engine::world().set_time_scale(0.f);
    btn_item_clicked(kFirstTab);
}

void store_selection::on_enable() {
    // Before start, the gameplay flag is not known yet; start freezes then.
    if (is_game_play) engine::world().set_time_scale(0.f);
    // Coins and counts may have changed while the panel was closed, so they are read again on each
    // opening.
    refresh_counts();
}

void store_selection::refresh_counts() {
    total_coins = profile::get(profile::total_coins);
    total_medi_pack = profile::get(profile::medic_pack_count);
    total_air_strike_pack = profile::get(profile::air_strike_count);
    menu::refresh_value_displays();
    // The item controller is messaged only in a level, after the profile has been read.
    if (is_game_play) {
        if (auto* items = engine::find_with_tag(tags::store_item_controller)) items->send_message(msg::calculate_variable_values);
    }
}

// Switches everything off and then one entry on, so one tab at most is lit. The two lists are
// checked separately because scene data may give them different lengths; an index outside both
// leaves all tabs and panels off.
void store_selection::btn_item_clicked(int no) {
    menu::set_all_active(btn_active, false);
    menu::set_all_active(panels, false);
    if (no >= 0 && no < static_cast<int>(btn_active.size())) menu::set_active(btn_active[static_cast<std::size_t>(no)], true);
    if (no >= 0 && no < static_cast<int>(panels.size())) menu::set_active(panels[static_cast<std::size_t>(no)], true);
    menu::click();
}

// Takes the price from the stored coins, not from the cached total_coins. Having exactly the price
// is enough: 500 coins pay for a 500 offer and leave 0. On failure nothing is deducted, and the
// panel that opens is given this one as its previous panel.
bool store_selection::pay(int price) {
    int coins = profile::get(profile::total_coins);
    if (coins < price) {
        if (auto* panel = nec_panel.get()) {
            panel->set_active(true);
            panel->send_message(msg::set_prev_panel, engine::Value(&game_object()));
        }
        return false;
    }
    profile::set(profile::total_coins, coins - price);
    return true;
}

void store_selection::buy(Item item, const std::string& obj_clicked) {
    auto* button = menu::object_at(obj_clicked, "store_selection");
    auto* offer = button ? button->get_component<purchase_meta>() : nullptr;
    // Without a button at that path, or without an offer on it, the press only clicks and no coins
    // are taken.
    if (!offer) {
        menu::click();
        return;
    }
    if (pay(offer->price)) {
        // Read after pay, so the spend record carries the balance that remains.
        const int left = profile::get(profile::total_coins);
        switch (item) {
            case Item::medic: {
                // Adds to the count cached by refresh_counts: 2 kits and an offer of 3 store 5.
                const int kits = total_medi_pack + offer->number_of_items;
                profile::set(profile::medic_pack_count, kits);
                menu::record_spend("medic_pack", profile::medic_pack_count.name, kits, offer->price, left);
                break;
            }
            case Item::air_strike: {
                const int strikes = total_air_strike_pack + offer->number_of_items;
                profile::set(profile::air_strike_count, strikes);
                menu::record_spend("air_strike", profile::air_strike_count.name, strikes, offer->price, left);
                break;
            }
            case Item::armour:
                // One armour waits for the next level however often it is bought.
                profile::set(profile::armour_selected, 0);
                // Both values are set outright, not added to, so a second purchase stores the same
                // state again.
                profile::set(profile::armour_equipped, 1);
                menu::record_spend("armour", profile::armour_selected.name, 0, offer->price, left);
                break;
        }
        // Needed before the next purchase: with the cached count still at 2, buying 3 more kits
        // would store 5 again instead of 8.
        refresh_counts();
    }
    menu::click();
}

void store_selection::buy_medic_pack(std::string obj_clicked) { buy(Item::medic, obj_clicked); }
void store_selection::buy_air_strike_pack(std::string obj_clicked) { buy(Item::air_strike, obj_clicked); }
void store_selection::buy_armour_pack(std::string obj_clicked) { buy(Item::armour, obj_clicked); }

// Play leads on from where the store was opened, never to a frozen or an empty
// screen. In a level: back to the fight with the world running again, or, once
// the level is over, back to the result panel that opened the store. In the main
// menu: back to the panel that opened it, and from the weapon cards on into the
// level with the rifle on show there.
void store_selection::play_btn_pressed() {
    // Leaving comes first because it reactivates prev_panel, and the check below continues into
    // the level only if that panel is really visible.
    leave();
    if (is_game_play) return;
    if (auto* panel = prev_panel.get()) {
        if (auto* weapons = panel->get_component<weapon_selection>(); weapons && panel->active_in_hierarchy()) {
            weapons->play_btn_pressed();
        }
    }
}

void store_selection::back_pressed() {
    // The first test keeps two empty references from counting as a match. The banner is hidden
    // here only on the way back to the main menu panel; in a level, leave asks the HUD to hide it.
    if (prev_panel && prev_panel == main_menu_panel) Hide_Banner();
    leave();
}

void store_selection::leave() {
    if (is_game_play) {
        // Undoes the freeze made by start or on_enable; without it the level would stay at time
        // scale 0 after the panel closes.
        engine::world().set_time_scale(1.f);
        if (auto* hud = engine::find_with_tag(tags::ingamegui)) hud->send_message(msg::Hide_Banner);
    }
    menu::set_active(prev_panel, true);
    game_object().set_active(false);
    menu::click();
}

void store_selection::Show_Banner() { ad_layer::show_banner("store_selection"); }
void store_selection::Hide_Banner() { ad_layer::hide_banner("store_selection"); }

// set_prev_panel and prev_panel_rec are two message names for one method, so an opener may send
// either.
VARNOK_REGISTER(store_selection) {
    reg.field("btn_active", &store_selection::btn_active)
        .field("panels", &store_selection::panels)
        .field("nec_panel", &store_selection::nec_panel)
        .field("main_menu_panel", &store_selection::main_menu_panel)
        .handler("btn_item_clicked", &store_selection::btn_item_clicked)
        .handler("buy_medic_pack", &store_selection::buy_medic_pack)
        .handler("buy_air_strike_pack", &store_selection::buy_air_strike_pack)
        .handler("buy_armour_pack", &store_selection::buy_armour_pack)
        .handler("play_btn_pressed", &store_selection::play_btn_pressed)
        .handler("back_pressed", &store_selection::back_pressed)
        .handler("set_prev_panel", &store_selection::set_prev_panel)
        .handler("prev_panel_rec", &store_selection::set_prev_panel)
        .handler("Show_Banner", &store_selection::Show_Banner)
        .handler("Hide_Banner", &store_selection::Hide_Banner);
}

}  // namespace game
