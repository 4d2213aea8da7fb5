/*
 * Opens the store from a JSON scene, calls its button handlers directly and checks a purchase in
 * the saved prefs, the on-screen text and the "coins_spent" log lines. Prefs are set before the
 * store is opened, because opening it fills in starting values for keys that are missing. The
 * later tests follow a coin pack from its panel to the purchase handler on the object tagged
 * ads_obj, and on to the purchase_succeeded listener, which credits the coins and tells the
 * screen. A purchase finishes during world steps and not inside the call, so those tests step the
 * world before they check the result.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/menus/nec_selection.h"
#include "game/menus/show_values.h"
#include "game/menus/store_selection.h"
#include "game/session/game_manager.h"
#include "game/shared/local_number.h"
#include "tests/menus/menu_fixture.h"

using game::store_selection;
using nlohmann::json;

namespace {

// The store with three tabs (one offer each), the coin-pack panel, a coin
// display and, for the gameplay scene, a player, the HUD and a fail panel.
json store_scene(bool gameplay) {
    // The label path is absolute, so an offer has to stay a direct child of Store under this same
    // name. The extra braces matter: nlohmann::json turns a list of string-keyed pairs into an
    // object, and one more level around it makes the one-element array that "components" and
    // "children" need.
    auto offer = [](const char* name, int items, int price) -> json {
        return json{{"name", name}, {"components", {{{"type", "purchase_meta"}, {"number_of_items", items},
                                                     {"price", price}, {"text_label", std::string("Store/") + name + "/Price"}}}},
                    {"children", {{{"name", "Price"}, {"components", {{{"type", "Text"}}}}}}}};
    };
    // Store starts inactive so that open() decides when it is activated, after a test has set its
    // prefs. Stars starts with "?" so that a later "0" proves the text was written. FailPanel is
    // not named in the store's own settings; a test hands it over with set_prev_panel.
    json objects = {
        {{"name", "MainCamera"}, {"tag", "MainCamera"}},
        {{"name", "Coins"}, {"components", {{{"type", "Text"}}, {{"type", "show_values"}, {"value_type", "coins"}}}}},
        {{"name", "Kits"}, {"components", {{{"type", "Text"}}, {{"type", "show_values"}, {"value_type", "medic"}}}}},
        {{"name", "Stars"}, {"components", {{{"type", "Text"}, {"text", "?"}}, {{"type", "show_values"}, {"value_type", "stars"}}}}},
        {{"name", "Packs"}, {"active", false}, {"components", {{{"type", "nec_selection"}}}}},
        {{"name", "MainPanel"}, {"active", false}},
        {{"name", "FailPanel"}, {"active", false}},
        {{"name", "Store"},
         {"active", false},
         {"components",
          {{{"type", "store_selection"}, {"btn_active", {"Store/h0", "Store/h1", "Store/h2"}},
            {"panels", {"Store/p0", "Store/p1", "Store/p2"}}, {"nec_panel", "Packs"}, {"main_menu_panel", "MainPanel"}}}},
         {"children",
          {{{"name", "h0"}}, {{"name", "h1"}}, {{"name", "h2"}}, {{"name", "p0"}}, {{"name", "p1"}}, {{"name", "p2"}},
           offer("Kits3", 3, 100), offer("Strikes2", 2, 60), offer("Armour", 1, 200)}}}};
    // These three objects are the whole difference between the menu scene and the level scene. The
    // store is given no flag for it, so it has to work out from the scene that it is in a level.
    if (gameplay) {
        objects.push_back({{"name", "Player"}, {"tag", "Player"}});
        objects.push_back({{"name", "HUD"}, {"tag", "ingamegui"}, {"components", {{{"type", "GameManager"}}}}});
        objects.push_back({{"name", "Items"}, {"tag", "store_item_controller"}});
    }
    return {{"objects", objects}};
}

class Store : public menu_test::MenuWorld {
protected:
    // Prefs that matter to a test must be set before this call. The returned pointer belongs to
    // the scene just loaded, so fetch it again after another open().
    store_selection* open(bool gameplay = false) {
        load(store_scene(gameplay).dump());
        at("Store")->set_active(true);
        step();
        return at("Store")->get_component<store_selection>();
    }
    // The path must name an object that has a Text, since nothing here checks for null. An
    // inactive object works too, because at() ignores the active state.
    std::string text_of(std::string_view path) { return at(path)->get_component<engine::Text>()->text; }
};

// Runs on an untouched profile, so the numbers are the store's own starting values. Tabs count
// from 0, which makes p1 and h1 the second one. An armour_selected of -1 means no armour was
// bought; buying sets it to 0.
TEST_F(Store, it_opens_on_the_second_tab_and_creates_its_keys) {
    open();
    EXPECT_FALSE(shown("Store/p0"));
    EXPECT_TRUE(shown("Store/p1"));
    EXPECT_TRUE(shown("Store/h1"));
    auto& p = engine::prefs();
    EXPECT_EQ(p.get_int("total_coins"), 10);
    EXPECT_EQ(p.get_int("air_strike_count"), 4);
    EXPECT_EQ(p.get_int("medic_pack_count"), 2);
    EXPECT_EQ(p.get_int("armour_selected"), -1);
    EXPECT_EQ(text_of("Store/Kits3/Price"), "100") << "an offer shows its price";
    EXPECT_EQ(text_of("Stars"), "0") << "stars always show 0";
}

struct KitCase {
    const char* name;
    int coins;
    bool bought;
};

class KitBuying : public Store, public ::testing::WithParamInterface<KitCase> {};

// With 100 coins the pack of 3 costs 100, leaving 0 coins and 1 + 3 = 4 kits. With 99 coins
// nothing changes and the coin packs open instead. The kit count is preset to 1 so that it can't
// be mistaken for the starting value of 2.
TEST_P(KitBuying, a_pack_is_bought_with_exactly_its_price_else_the_coin_packs_open) {
    const auto& c = GetParam();
    engine::prefs().set_int("total_coins", c.coins);
    engine::prefs().set_int("medic_pack_count", 1);
    auto* store = open();
    store->buy_medic_pack("Store/Kits3");
    EXPECT_EQ(coins(), c.bought ? c.coins - 100 : c.coins);
    EXPECT_EQ(engine::prefs().get_int("medic_pack_count"), c.bought ? 4 : 1);
    EXPECT_EQ(text_of("Kits"), c.bought ? "4" : "1");
    EXPECT_EQ(text_of("Coins"), std::to_string(coins()));
    EXPECT_EQ(shown("Packs"), !c.bought);
    using Spends = std::vector<json>;
    // The logged value and coins are those after the purchase, and a refused purchase must leave
    // no line at all.
    EXPECT_EQ(spends(), c.bought ? Spends{spend("medic_pack", "medic_pack_count", 4, 100, c.coins - 100)} : Spends{});
    if (!c.bought) {
        EXPECT_EQ(at("Packs")->get_component<game::nec_selection>()->prev_panel.get(), at("Store"))
            << "the coin packs return to the store";
    }
}

INSTANTIATE_TEST_SUITE_P(Prices, KitBuying,
                         ::testing::Values(KitCase{"exact", 100, true}, KitCase{"one_short", 99, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The strike count is left unset, so opening the store makes it 4 and the pack of 2 brings it to
// 6. The coins go from 500 to 440.
TEST_F(Store, air_strikes_add_the_pack_size) {
    engine::prefs().set_int("total_coins", 500);
    auto* store = open();
    store->buy_air_strike_pack("Store/Strikes2");
    EXPECT_EQ(engine::prefs().get_int("air_strike_count"), 6);
    EXPECT_EQ(coins(), 440);
    EXPECT_EQ(spends(), std::vector<json>{spend("air_strike", "air_strike_count", 6, 60, 440)});
}

// Armour is set and not counted up: the second purchase writes the same 0 and 1 again, while the
// coins still drop from 500 to 300 and then to 100.
TEST_F(Store, armour_bought_twice_is_still_one_armour_for_the_next_level) {
    engine::prefs().set_int("total_coins", 500);
    auto* store = open();
    store->buy_armour_pack("Store/Armour");
    store->buy_armour_pack("Store/Armour");
    EXPECT_EQ(engine::prefs().get_int("armour_selected"), 0);
    EXPECT_EQ(engine::prefs().get_int("armour_equipped"), 1);
    EXPECT_EQ(coins(), 100) << "each purchase is paid";
    EXPECT_EQ(spends(), (std::vector<json>{spend("armour", "armour_selected", 0, 200, 300),
                                           spend("armour", "armour_selected", 0, 200, 100)}));
}

TEST_F(Store, in_a_level_it_freezes_the_world_and_refreshes_the_item_controller) {
    auto* store = open(true);
    EXPECT_TRUE(store->is_game_play);
    EXPECT_EQ(world.time().time_scale, 0.f);
    EXPECT_FALSE(log.messages("calculate_variable_values").empty());
}

// In a level neither button leaves a frozen world or an empty screen: play and
// back both go back to the panel that opened the store, with the world running
// and the banner hidden, during play and after the end of the level.
TEST_F(Store, in_a_level_play_and_back_return_to_the_panel_that_opened_it_with_the_world_running) {
    struct Case {
        const char* name;
        bool ended;
        const char* panel;
        bool play;  // else back
    };
    // The FailPanel cases carry the most weight: MainPanel is also the store's configured
    // main_menu_panel, so only FailPanel shows that the panel given to set_prev_panel is the one
    // used.
    for (Case c : {Case{"play_during_play", false, "MainPanel", true}, Case{"back_during_play", false, "MainPanel", false},
                   Case{"play_after_the_end", true, "FailPanel", true}, Case{"back_after_the_end", true, "FailPanel", false}}) {
        SCOPED_TRACE(c.name);
        auto* store = open(true);
        if (c.ended) at("HUD")->get_component<game::GameManager>()->player_dead();
        // The panel is hidden first, so that finding it shown afterwards can only be the work of
        // the button.
        at(c.panel)->set_active(false);
        store->set_prev_panel(at(c.panel));
        // Without a frozen world here, the time scale of 1 checked below would prove nothing.
        ASSERT_EQ(world.time().time_scale, 0.f);
        // Counted just before the press, so that banner messages from opening the store or from
        // earlier rounds don't matter.
        const auto hidden = log.messages("Hide_Banner").size();
        if (c.play) store->play_btn_pressed();
        else store->back_pressed();
        EXPECT_FALSE(shown("Store"));
        EXPECT_TRUE(shown(c.panel));
        EXPECT_EQ(world.time().time_scale, 1.f);
        EXPECT_EQ(log.messages("Hide_Banner").size(), hidden + 1);
    }
}

// ---- coin packs and the purchase handler --------------------------------------------------

struct PackCase {
    // Used both as the value of the purchase_outcome setting and as the test's name, so it may
    // hold only letters, digits and underscores.
    const char* outcome;
    int credited;
};

class CoinPacks : public menu_test::MenuWorld, public ::testing::WithParamInterface<PackCase> {};

// A completed pack two takes the coins from 5 to 1205; a failed or cancelled one leaves 5 and
// sends neither message. The display is compared through local::number because it shows the
// formatted number and not the plain digits.
TEST_P(CoinPacks, a_pack_goes_through_the_purchase_service_and_is_credited_once_completed) {
    const auto& c = GetParam();
    engine::settings().set_override("purchase_outcome", c.outcome);
    engine::prefs().set_int("total_coins", 5);
    load(R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera"},
      {"name": "Ads", "tag": "ads_obj", "components": [{"type": "purchase_handler"}]},
      {"name": "Listener", "components": [{"type": "purchase_succeeded", "scene_no": 0}]},
      {"name": "Coins", "components": [{"type": "Text"}, {"type": "show_values", "value_type": "coins"}]},
      {"name": "Packs", "components": [{"type": "nec_selection"}]}
    ]})");
    step();
    at("Packs")->get_component<game::nec_selection>()->buy_coins_pack_two();
    EXPECT_TRUE(lines.contains("pack two"));
    ASSERT_EQ(log.messages("buy_cash_pack_2").size(), 1u);
    // The request was already sent inside the call above, but its outcome arrives through the
    // fixture's purchase frame system, which needs these frames.
    step(2);
    EXPECT_EQ(coins(), 5 + c.credited);
    EXPECT_EQ(log.messages("coins_increased").size(), c.credited ? 1u : 0u);
    EXPECT_EQ(log.messages("show_val").size(), c.credited ? 1u : 0u);
    EXPECT_EQ(at("Coins")->get_component<engine::Text>()->text, game::local::number(5 + c.credited));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CoinPacks,
                         ::testing::Values(PackCase{"complete", 1200}, PackCase{"fail", 0}, PackCase{"cancel", 0}),
                         [](const auto& info) { return std::string(info.param.outcome); });

TEST_F(Store, without_an_ads_object_the_coin_packs_only_log) {
    load(R"({"objects": [{"name": "Packs", "components": [{"type": "nec_selection"}]}]})");
    at("Packs")->get_component<game::nec_selection>()->buy_coins_pack_fifth();
    EXPECT_TRUE(lines.contains("pack fifth"));
    EXPECT_TRUE(log.messages("buy_cash_pack_5").empty());
}

// The first check of RemoveAds comes before any further step and must still find 0: asking for the
// purchase is not enough, it has to complete.
TEST_F(Store, bought_ad_removal_is_stored_through_the_ad_layer) {
    load(R"({"objects": [{"name": "Ads", "tag": "ads_obj", "components": [{"type": "purchase_handler"}]}]})");
    step();
    at("Ads")->send_message("buy_remove_ads");
    EXPECT_EQ(engine::prefs().get_int("RemoveAds"), 0);
    step(2);
    EXPECT_EQ(engine::prefs().get_int("RemoveAds"), 1);
    EXPECT_FALSE(engine::ads().can_show_ads());
}

struct ListenerCase {
    int scene_no;
    bool camera, hud;
    const char* told;  // the object told of the coins, or null
};

class PurchaseListener : public menu_test::MenuWorld, public ::testing::WithParamInterface<ListenerCase> {};

// The coins go from 10 to 510 in each case, whether or not a screen is there to be told. Scene 0
// tells the main camera, scene 1 the HUD, and scene 2 neither, even with both present.
TEST_P(PurchaseListener, credits_the_coins_and_tells_the_screen_of_its_scene) {
    const auto& c = GetParam();
    json objects = {{{"name", "Listener"}, {"components", {{{"type", "purchase_succeeded"}, {"scene_no", c.scene_no}}}}}};
    if (c.camera) objects.push_back({{"name", "MainCamera"}, {"tag", "MainCamera"}});
    if (c.hud) objects.push_back({{"name", "HUD"}, {"tag", "ingamegui"}});
    load(json({{"objects", objects}}).dump());
    engine::prefs().set_int("total_coins", 10);
    at("Listener")->send_message("set_coins_value", 500);
    EXPECT_EQ(coins(), 510);
    EXPECT_EQ(engine::prefs().get_int("ads_bought"), 0);
    auto told = log.messages("coins_increased");
    if (c.told) {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].fields["to"], c.told);
    } else {
        EXPECT_TRUE(told.empty());
    }
    // The missing camera is logged for scene 0 alone; scene 1 without a HUD stays silent about it.
    EXPECT_EQ(lines.contains("Camera not found"), c.scene_no == 0 && !c.camera);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PurchaseListener,
                         ::testing::Values(ListenerCase{0, true, true, "MainCamera"}, ListenerCase{0, false, true, nullptr},
                                           ListenerCase{1, true, true, "HUD"}, ListenerCase{1, true, false, nullptr},
                                           ListenerCase{2, true, true, nullptr}));

TEST_F(Store, the_legacy_stores_only_create_their_keys_and_ask_for_a_refresh) {
    load(R"({"objects": [{"name": "Old", "components": [{"type": "store"}]},
                         {"name": "Older", "components": [{"type": "store1"}]}]})");
    step();
    auto& p = engine::prefs();
    // The fallback of -5 tells a stored 0 from a missing key. The current store would have started
    // the profile with 10 coins.
    EXPECT_EQ(p.get_int("total_coins", -5), 0) << "the first legacy store gives 0";
    EXPECT_EQ(p.get_int("air_strike_count"), 4);
    EXPECT_EQ(p.get_int("medic_pack_count"), 2);
    EXPECT_EQ(p.get_int("rate_us_pressed", -5), 0);
    EXPECT_EQ(log.messages("refresh_values").size(), 2u);
}

}  // namespace
