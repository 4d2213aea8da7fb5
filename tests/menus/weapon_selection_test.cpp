/*
 * Exercises the weapon selection screen and the upgrade rows, which share the coin balance and the
 * per-weapon prefs. The selection tests activate a five-card panel, move between cards, buy, and
 * leave through play, next or back; weapon_sel_1 carries the chosen weapon from one visit to the
 * next. The upgrade tests load a row that reads its level from a pref such as weapon_2_damage,
 * takes its price from a table and writes the new level back. In both groups prefs must be set
 * before the scene opens, because the saved state is read at that point.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/inventory.h"
#include "game/menus/weapon_selection.h"
#include "game/shared/game_data.h"
#include "tests/menus/menu_fixture.h"

using game::weapon_selection;
using game_test::named;
using nlohmann::json;

namespace {

// The price exists in the scene only as the text under Locked, and buy_weapon is given the path of
// that text. The card's name has to match the path prefix p, or the Locked and Owned links would
// not resolve.
json card(int n, int price) {
    std::string p = "WS/g" + std::to_string(n);
    return {{"name", named("g", n)},
            {"components", {{{"type", "guns"}, {"this_weapon_no", n}, {"locked_obj", p + "/Locked"},
                             {"unlocked_obj", p + "/Owned"}}}},
            {"children",
             {{{"name", "Locked"},
               {"children", {{{"name", "Price"}, {"components", {{{"type", "Text"}, {"text", std::to_string(price)}}}}}}}},
              {{"name", "Owned"}}}}};
}

// Five weapon cards priced 100 each, the panels the selection leaves to.
json selection_scene() {
    json cards = json::array();
    // Slot 0 is an empty filler so that a weapon's number is also its index: guns[3] is WS/g3.
    json guns = {nullptr};
    for (int n = 1; n <= 5; ++n) {
        cards.push_back(card(n, 100));
        guns.push_back("WS/g" + std::to_string(n));
    }
    // WS has to stay the second object, with weapon_selection as its first component, because the
    // starter weapon test edits the scene by those positions.
    return {{"objects",
             {{{"name", "MainCamera"}, {"tag", "MainCamera"}},
              {{"name", "WS"},
               {"active", false},
               {"components",
                {{{"type", "weapon_selection"}, {"guns", guns}, {"not_enough_coinobj", "notice"},
                  {"level_sel_panel", "levels"}, {"store_panel", "store"}, {"loading_panel", "loading"}}}},
               {"children", cards}},
              {{"name", "notice"}, {"active", false}},
              {{"name", "levels"}, {"active", false}},
              {{"name", "store"}, {"active", false}},
              {{"name", "loading"}, {"active", false}}}}};
}

class WeaponSelection : public menu_test::MenuWorld {
protected:
    // No step is run, so the checks rely on activation alone to pick and show the card. WS is
    // loaded inactive to keep that moment under the test's control.
    weapon_selection* open() {
        load(selection_scene().dump());
        at("WS")->set_active(true);
        return at("WS")->get_component<weapon_selection>();
    }
    // Returns a list and not a single number, so comparing it with {3} also proves that no other
    // card is visible. It is empty while WS itself is hidden.
    std::vector<int> cards_shown() {
        std::vector<int> out;
        for (int n = 1; n <= 5; ++n)
            if (shown("WS/g" + std::to_string(n))) out.push_back(n);
        return out;
    }
    bool owned(int n) { return engine::prefs().get_int("weapons_unlocked_" + std::to_string(n)) == 1; }
};

TEST_F(WeaponSelection, a_new_profile_shows_weapon_one_and_owns_one_and_five) {
    auto* ws = open();
    EXPECT_EQ(ws->current_weapon, 1);
    EXPECT_EQ(ws->total_weapons, 5);
    EXPECT_EQ(cards_shown(), std::vector<int>{1});
    EXPECT_TRUE(shown("WS/g1/Owned"));
    EXPECT_FALSE(shown("WS/g1/Locked"));
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(owned(n), n == 1 || n == 5) << n;
    ws->next_weapon_btn_click(-1);
    EXPECT_TRUE(shown("WS/g2/Locked")) << "a weapon not owned shows its locked view";
}

// Weapon 1 is still the card on show, but now with its locked view; weapon 5 is owned regardless
// of the setting.
TEST_F(WeaponSelection, the_starter_weapon_can_be_switched_off_leaving_only_weapon_five) {
    auto scene = selection_scene();
    scene["objects"][1]["components"][0]["starter_weapon"] = 0;
    load(scene.dump());
    at("WS")->set_active(true);
    EXPECT_FALSE(owned(1));
    EXPECT_TRUE(owned(5));
    EXPECT_TRUE(shown("WS/g1/Locked"));
}

struct CycleCase {
    const char* name;
    int from;
    // The value -2 is a marker of this test and is never passed on; -1 and the weapon numbers go
    // to next_weapon_btn_click as they are.
    int argument;  // -2: the previous arrow; -1: the next arrow; else a weapon number
    int to;
};

class WeaponCycling : public WeaponSelection, public ::testing::WithParamInterface<CycleCase> {};

// Going next from 5 gives 1, and going back from 1 gives 5, so 0 and 6 are never reached. Cards
// can be visited without owning the weapon.
TEST_P(WeaponCycling, the_arrows_wrap_and_a_number_goes_straight_there) {
    const auto& c = GetParam();
    // The saved choice decides which card opens first, which lets each case start from its own
    // position.
    engine::prefs().set_int("weapon_sel_1", c.from);
    auto* ws = open();
    ASSERT_EQ(cards_shown(), std::vector<int>{c.from});
    if (c.argument == -2) ws->prev_weapon_btn_click();
    else ws->next_weapon_btn_click(c.argument);
    EXPECT_EQ(ws->current_weapon, c.to);
    EXPECT_EQ(cards_shown(), std::vector<int>{c.to});
}

INSTANTIATE_TEST_SUITE_P(Arrows, WeaponCycling,
                         ::testing::Values(CycleCase{"next", 2, -1, 3}, CycleCase{"next_from_last", 5, -1, 1},
                                           CycleCase{"prev", 3, -2, 2}, CycleCase{"prev_from_first", 1, -2, 5},
                                           CycleCase{"by_number", 1, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BuyCase {
    const char* name;
    int coins;
    bool bought;
};

class WeaponBuying : public WeaponSelection, public ::testing::WithParamInterface<BuyCase> {};

// Exactly 100 coins leave 0, and 1000 leave 900. With 99 the notice appears and the balance stays.
// Either way card 3 remains on show, and only its view changes from locked to owned.
TEST_P(WeaponBuying, a_weapon_is_bought_with_exactly_its_price_and_not_one_coin_less) {
    const auto& c = GetParam();
    engine::prefs().set_int("total_coins", c.coins);
    auto* ws = open();
    ws->next_weapon_btn_click(3);
    ws->buy_weapon("WS/g3/Locked/Price");
    EXPECT_EQ(owned(3), c.bought);
    EXPECT_EQ(coins(), c.bought ? c.coins - 100 : c.coins);
    EXPECT_EQ(shown("notice"), !c.bought);
    EXPECT_EQ(cards_shown(), std::vector<int>{3});
    EXPECT_EQ(shown("WS/g3/Owned"), c.bought);
    // In the refused case card 3 is on show but the saved choice is still 1, so browsing alone
    // doesn't change it.
    EXPECT_EQ(engine::prefs().get_int("weapon_sel_1"), c.bought ? 3 : 1) << "a bought weapon becomes the chosen one";
    using Spends = std::vector<nlohmann::json>;
    // The value here is the ownership flag 1, not a number of items as in the store's packs.
    EXPECT_EQ(spends(), c.bought ? Spends{spend("weapon", "weapons_unlocked_3", 1, 100, c.coins - 100)} : Spends{});
}

INSTANTIATE_TEST_SUITE_P(Prices, WeaponBuying,
                         ::testing::Values(BuyCase{"exact", 100, true}, BuyCase{"one_short", 99, false},
                                           BuyCase{"rich", 1000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three upgrade levels differ from one another, so a mix-up between clip size, damage and zoom
// would be noticed. The move from weapon 1 to 2 also shows that the weapon on show is handed over
// and not the one saved earlier.
TEST_F(WeaponSelection, play_hands_over_the_weapon_on_show_with_its_upgrades_and_loads_the_level) {
    auto& p = engine::prefs();
    p.set_int("weapon_2_clipsize", 3);
    p.set_int("weapon_2_damage", 4);
    p.set_int("weapon_2_zoom", 2);
    auto* ws = open();
    ws->next_weapon_btn_click(-1);
    ws->play_btn_pressed();
    auto* data = game::game_data::Instance();
    EXPECT_EQ(p.get_int("weapon_sel_1"), 2);
    EXPECT_EQ(data->ist_clip_size, 3);
    EXPECT_EQ(data->ist_damage, 4);
    EXPECT_EQ(data->zoom, 2);
    EXPECT_TRUE(shown("loading"));
    EXPECT_FALSE(shown("WS"));
    auto loads = log.messages("start_loading");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].fields["value"], "1");
    EXPECT_EQ(log.messages("GameStart").size(), 1u);
    // The next visit shows the weapon that was taken.
    at("WS")->set_active(true);
    EXPECT_EQ(cards_shown(), std::vector<int>{2});
}

TEST_F(WeaponSelection, next_goes_to_the_store_and_back_to_the_level_grid) {
    auto* ws = open();
    ws->next_pressed();
    EXPECT_TRUE(shown("store"));
    EXPECT_FALSE(shown("WS"));
    // Leaving for the store has hidden the panel, so it must be activated again before back can be
    // tried.
    at("WS")->set_active(true);
    ws->back_pressed();
    EXPECT_TRUE(shown("levels"));
    EXPECT_FALSE(shown("WS"));
}

// ---- upgrade rows --------------------------------------------------------------------------

json upgrade_scene(int final_value) {
    // The price table is indexed by the level being bought: going from level 1 to 2 costs entry 2,
    // which is 50, and from 2 to 3 costs 80. Entries 0 and 1 are fillers, since a row starts at
    // level 1.
    json row = {{"type", "inventory"}, {"inventory_name", "damage"}, {"weapon_number", 2}, {"initial_value", 1},
                {"final_value", final_value}, {"upgrade_prices", {0, 0, 50, 80, 120, 200}},
                {"upgrade_price_text", "Canvas/Row/Button/Price"}, {"upgrade_btn", "Canvas/Row/Button"},
                {"not_enough_coinobj", "Canvas/Notice"}, {"bar_image", "Canvas/Row/Bar"}};
    return {{"objects",
             {{{"name", "Canvas"},
               {"children",
                {{{"name", "Weapon_Selection"}},
                 {{"name", "Notice"}, {"active", false}},
                 {{"name", "Row"},
                  {"components", {row}},
                  {"children",
                   {{{"name", "Bar"}, {"components", {{{"type", "Image"}}}}},
                    {{"name", "Button"},
                     {"children", {{{"name", "Price"}, {"components", {{{"type", "Text"}}}}}}}}}}}}}}}}};
}

class UpgradeRow : public menu_test::MenuWorld {
protected:
    // The row is active in the scene, so loading is enough to set it up, and its prefs must be in
    // place before this call.
    game::inventory* open(int final_value) {
        load(upgrade_scene(final_value).dump());
        return at("Canvas/Row")->get_component<game::inventory>();
    }
    std::string price() { return at("Canvas/Row/Button/Price")->get_component<engine::Text>()->text; }
    float fill() { return at("Canvas/Row/Bar")->get_component<engine::Image>()->fill_amount; }
};

// The missing pref is created with the initial level 1. The bar counts in fifths, so level 1 fills
// 0.2.
TEST_F(UpgradeRow, a_new_row_starts_at_its_initial_level_and_asks_the_next_price) {
    open(3);
    EXPECT_EQ(engine::prefs().get_int("weapon_2_damage"), 1);
    EXPECT_FLOAT_EQ(fill(), 0.2f);
    EXPECT_EQ(price(), "50");
}

// The 80 coins are exactly the price of level 3. The bar ends at 3/5 = 0.6 because it is measured
// against five levels and not against this row's final value of 3. The price text can still be
// read although its button is hidden.
TEST_F(UpgradeRow, buying_the_last_level_hides_the_button_and_fills_the_bar) {
    engine::prefs().set_int("weapon_2_damage", 2);
    engine::prefs().set_int("total_coins", 80);
    auto* row = open(3);
    EXPECT_EQ(price(), "80") << "level 2 of 3 shows the price of level 3";
    row->upgrade_pressed();
    EXPECT_EQ(engine::prefs().get_int("weapon_2_damage"), 3);
    EXPECT_EQ(coins(), 0);
    EXPECT_FLOAT_EQ(fill(), 0.6f);
    EXPECT_FALSE(shown("Canvas/Row/Button"));
    EXPECT_EQ(price(), "");
    EXPECT_TRUE(lines.contains("next invent number is 3"));
    EXPECT_EQ(log.messages("show_total_coins").size(), 1u);
    EXPECT_EQ(spends(), std::vector<nlohmann::json>{spend("upgrade", "weapon_2_damage", 3, 80, 0)});
}

// Level 2 costs 50, so 49 coins must leave both the level and the balance alone.
TEST_F(UpgradeRow, one_coin_short_buys_nothing_and_shows_the_notice) {
    engine::prefs().set_int("total_coins", 49);
    auto* row = open(5);
    row->upgrade_pressed();
    EXPECT_EQ(engine::prefs().get_int("weapon_2_damage"), 1);
    EXPECT_EQ(coins(), 49);
    EXPECT_TRUE(shown("Canvas/Notice"));
    EXPECT_TRUE(spends().empty());
}

// The 1000 coins rule out lack of money as the reason nothing is bought. The table ends at entry
// 5, so there is no price for a level 6.
TEST_F(UpgradeRow, a_row_opened_at_its_last_level_offers_nothing) {
    engine::prefs().set_int("weapon_2_damage", 5);
    engine::prefs().set_int("total_coins", 1000);
    auto* row = open(5);
    EXPECT_FALSE(shown("Canvas/Row/Button"));
    EXPECT_FLOAT_EQ(fill(), 1.f);
    row->upgrade_pressed();  // its button is hidden; a stray call has no price to pay
    EXPECT_EQ(engine::prefs().get_int("weapon_2_damage"), 5);
    EXPECT_EQ(coins(), 1000);
}

// Here too the first pip and the first two prices are fillers, so the indexes match the levels.
// Level 2 lights p1 and p2, and the price shown is entry 3, which is 20.
TEST_F(UpgradeRow, clip_size_pips_show_the_level_reached) {
    engine::prefs().set_int("weapon_1_clipsize", 2);
    load(R"({"objects": [{"name": "Pips", "components": [{"type": "clip_size_controller", "weapon_number": 1,
        "final_value": 3, "upgrade_prices": [0, 0, 10, 20], "upgrade_btn": "Pips/Btn",
        "upgrade_price_text": "Pips/Btn/Price", "blips": [null, "Pips/p1", "Pips/p2", "Pips/p3"]}],
      "children": [{"name": "p1"}, {"name": "p2"}, {"name": "p3"},
                   {"name": "Btn", "children": [{"name": "Price", "components": [{"type": "Text"}]}]}]}]})");
    EXPECT_TRUE(shown("Pips/p1"));
    EXPECT_TRUE(shown("Pips/p2"));
    EXPECT_FALSE(shown("Pips/p3"));
    EXPECT_EQ(at("Pips/Btn/Price")->get_component<engine::Text>()->text, "20");
}

}  // namespace
