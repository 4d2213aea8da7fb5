// The boot and main-menu scenes as shipped: they load cleanly, and their
// layout keeps a player from taking an unowned weapon into a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/assets.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/audio_ui/Langauge_Changer_UI_Text.h"
#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/menus/weapon_selection.h"
#include "game/shared/local_number.h"
#include "tests/menus/menu_fixture.h"

namespace {

class MenuContent : public menu_test::MenuWorld {
protected:
    // Offline for certain: with the machine's own route the first-run country request
    // went out and had to fail within a few frames of wall time (once it did not, under load).
    MenuContent() {
        world.set_background_loading(false);
        engine::settings().set_override("network_reachable", "false");
    }
    void load_real(const char* scene) {
        std::string err;
        ASSERT_TRUE(world.load_scene(scene, &err)) << err;
    }
    // The object whose picture a tap at the centre of `path`'s rect lands on.
    engine::GameObject* tapped(engine::UiSystem& ui, std::string_view path) {
        auto* rt = at(path)->get_component<engine::RectTransform>();
        auto* g = ui.raycast(rt->rect().center());
        return g ? &g->game_object() : nullptr;
    }
};

TEST_F(MenuContent, the_scenes_load_without_an_error_line) {
    engine::LogCapture capture;
    load_real("boot");
    step(3);
    load_real("main_menu");
    step(3);
    for (auto& l : capture.lines()) EXPECT_EQ(l.find("not loaded"), std::string::npos) << l;
    // Offline, the boot stores the fallback country, whose first run skips the language
    // prompt unless the build ignores the country (testing builds do).
    EXPECT_EQ(engine::prefs().get_string("which_country", ""), "Pakistan");
    EXPECT_EQ(shown("MenuCanvas/Languages"), engine::application().is_debug_build())
        << "a first run asks for the language where the country allows it";
    EXPECT_TRUE(shown("Backdrop"));
}

// The OFFERS drawer is modal: while it is open a tap anywhere outside it lands on
// it, never on the menu behind; its own buttons take their taps, and CLOSE closes it.
TEST_F(MenuContent, the_offers_drawer_is_modal_and_only_its_close_button_closes_it) {
    engine::UiSystem ui(world);
    engine::prefs().set_int("language_selected", 1);
    load_real("main_menu");
    step(90);  // the main panel has slid in
    const std::string panel = "MenuCanvas/StorePanel";
    const char* behind[] = {"MenuCanvas/MainPanel/Play", "MenuCanvas/MainPanel/Settings", "MenuCanvas/MainPanel/Share"};
    for (const char* b : behind) ASSERT_TRUE(tapped(ui, b)->path().starts_with(b)) << b << " takes its tap when closed";
    at("Menu")->send_message("store_button_pressed");
    step();
    ASSERT_TRUE(shown(panel));
    for (const char* b : behind)
        EXPECT_TRUE(tapped(ui, b)->path().starts_with(panel)) << b << " took a tap through the open drawer";
    for (const char* own : {"Coins", "NoAds", "Close"}) {
        const std::string path = panel + "/Box/" + own;
        EXPECT_TRUE(tapped(ui, path)->path().starts_with(path)) << own;
    }
    // A tap on the veil (the screen's top right corner) does nothing; CLOSE closes.
    auto tap = [&](engine::vec2 p) {
        engine::Touch t;
        t.id = 7;
        t.position = p;
        t.phase = engine::TouchPhase::Began;
        ui.process(t);
        t.phase = engine::TouchPhase::Ended;
        ui.process(t);
        step();
    };
    tap(at(panel)->get_component<engine::RectTransform>()->rect().max - engine::vec2{20.f, 20.f});
    EXPECT_TRUE(shown(panel));
    tap(at(panel + "/Box/Close")->get_component<engine::RectTransform>()->rect().center());
    EXPECT_FALSE(shown(panel));
    EXPECT_TRUE(shown("MenuCanvas/StoreButton"));
}

TEST_F(MenuContent, an_unowned_rifle_covers_the_way_into_a_level_and_an_owned_one_does_not) {
    engine::UiSystem ui(world);
    engine::prefs().set_int("language_selected", 1);
    load_real("main_menu");
    step();
    at("Menu")->send_message("play_btn_presssed");
    at("Menu")->send_message("level_btn_pressed", 1);
    step();
    auto* ws = at("MenuCanvas/Weapon_Selection")->get_component<game::weapon_selection>();
    ASSERT_EQ(ws->current_weapon, 1);
    const std::string play = "MenuCanvas/Weapon_Selection/PlayButton";
    const std::string store = "MenuCanvas/Weapon_Selection/NextButton";
    EXPECT_TRUE(tapped(ui, play)->path().starts_with(play)) << "weapon 1 is owned from the start";
    for (int n = 2; n <= 5; ++n) {
        ws->next_weapon_btn_click(-1);
        step();
        bool owned = n == 5;
        for (const auto& button : {play, store}) {
            std::string hit = tapped(ui, button)->path();
            EXPECT_EQ(hit.starts_with(button), owned) << "weapon " << n << " " << button << ": " << hit;
            if (!owned) {
                EXPECT_NE(hit.find("/Locked/Cover"), std::string::npos) << hit;
            }
        }
    }
}

TEST_F(MenuContent, the_player_is_told_when_the_progress_will_not_be_saved) {
    engine::prefs().set_int("language_selected", 1);
    load_real("main_menu");
    step();
    EXPECT_FALSE(shown("MenuCanvas/ProfileNotice/Panel")) << "a profile on disk says nothing";
    auto before = engine::set_prefs(engine::make_memory_pref_store("the profile cannot be saved (the file is read-only)"));
    engine::prefs().set_int("language_selected", 1);
    load_real("main_menu");
    step();
    EXPECT_TRUE(shown("MenuCanvas/ProfileNotice/Panel"));
    auto* reason = at("MenuCanvas/ProfileNotice/Panel/Box/Reason")->get_component<engine::Text>();
    EXPECT_EQ(reason->text, "Your progress will not be saved (the profile cannot be saved (the file is read-only))");
    // In the player's language (Spanish), the sentence from its table; the reason as reported.
    engine::prefs().set_int("language_selected", 0);
    game::Language_Changer_Manager::Instance()->language_has_been_changed();
    load_real("main_menu");
    step();
    EXPECT_EQ(at("MenuCanvas/ProfileNotice/Panel/Box/Reason")->get_component<engine::Text>()->text,
              "Tu progreso no se guardará (the profile cannot be saved (the file is read-only))");
    at("MenuCanvas/ProfileNotice")->send_message("close_notice");
    EXPECT_FALSE(shown("MenuCanvas/ProfileNotice/Panel"));
    engine::set_prefs(std::move(before));
}

TEST_F(MenuContent, a_stored_weapon_choice_naming_no_weapon_reads_as_the_first_run_choice_with_one_line) {
    engine::prefs().set_int("language_selected", 1);
    engine::prefs().set_int("weapon_sel_1", 999);
    engine::LogCapture capture;
    load_real("main_menu");
    step();
    at("Menu")->send_message("play_btn_presssed");
    at("Menu")->send_message("level_btn_pressed", 1);
    step();
    EXPECT_EQ(at("MenuCanvas/Weapon_Selection")->get_component<game::weapon_selection>()->current_weapon, 1);
    EXPECT_EQ(capture.count("weapon_sel_1 = 999 names no weapon; taking weapon 1"), 1);
    EXPECT_EQ(engine::prefs().get_int("weapon_sel_1"), 1) << "put right once, not on every read";
}

// A fresh profile in a testing build (which asks for the language) and in a
// release one (whose offline fallback country is not asked).
class FirstRunLanguage : public MenuContent, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstRunLanguage, a_fresh_profile_reads_english_until_the_player_picks_a_language) {
    // English is the first-run language: the boot screen and the first main menu
    // show its texts before any choice is made.
    const bool debug = GetParam();
    engine::set_debug_build(debug);
    std::map<std::string, std::string, std::less<>> english;
    {
        std::ifstream f(engine::content_dir() / "languages" / "english.xml");
        std::stringstream text;
        text << f.rdbuf();
        game::LanguageTable table;
        std::string err;
        ASSERT_TRUE(game::parse_language_file(text.str(), table, err)) << err;
        english = std::move(table.texts);
    }
    int checked = 0;
    for (const char* scene : {"boot", "main_menu"}) {
        load_real(scene);
        step(3);
        world.for_each_object([&](engine::GameObject* o) {
            auto* local = o->get_component<game::Langauge_Changer_UI_Text>();
            auto* text = o->get_component<engine::Text>();
            if (!local || !text || !o->active_in_hierarchy() || !english.count(local->temp)) return;
            ++checked;
            EXPECT_EQ(text->text, english.find(local->temp)->second) << scene << " " << o->path();
        });
    }
    EXPECT_GE(checked, 6) << "the boot screen's and the main menu's shown texts";
    EXPECT_EQ(shown("MenuCanvas/Languages"), debug) << "the prompt is up in testing builds";
    EXPECT_FALSE(engine::prefs().has_key("language_selected") && engine::prefs().get_int("language_selected") != 1);
}

INSTANTIATE_TEST_SUITE_P(Builds, FirstRunLanguage, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "testing" : "release"; });

}  // namespace

// Panels in as shipped: the main panel's column slides in from the left and settles
// where it was placed; a dialog box pops in from a smaller size, also while the
// world is held still (time scale 0), where its step gains a fixed amount a frame.
TEST_F(MenuContent, the_main_panel_slides_in_and_dialogs_pop_in_even_with_the_world_held_still) {
    engine::prefs().set_int("language_selected", 1);
    load_real("main_menu");
    step(2);  // the menu's start shows the panel; the panel's effect begins with its own start
    auto* column = at("MenuCanvas/MainPanel");
    const float placed_x = 0.f;  // the panel fills the canvas: its anchored x is 0 when it rests
    EXPECT_LT(column->transform().local_position().x, placed_x - 100.f) << "it starts off to the left";
    step(90);
    EXPECT_NEAR(column->transform().local_position().x, placed_x, 1.f) << "and comes to rest where it was placed";

    struct Case {
        const char* message;
        const char* box;
        float time_scale;
    };
    for (Case c : {Case{"exit", "MenuCanvas/RatePanel/Box", 1.f}, Case{"exit_rate", "MenuCanvas/WantToRate/Box", 0.f}}) {
        SCOPED_TRACE(c.box);
        world.set_time_scale(c.time_scale);
        at("Menu")->send_message(c.message);
        step(2);
        const float early = at(c.box)->transform().local_scale().x;
        EXPECT_GT(early, 0.6f);
        EXPECT_LT(early, 0.95f) << "mid pop-in two frames after it opens";
        step(45);
        EXPECT_NEAR(at(c.box)->transform().local_scale().x, 1.f, 0.01f);
        world.set_time_scale(1.f);
    }

    // Notices out: the not-enough-coins notice goes by itself after three seconds.
    at("MenuCanvas/NotEnoughCoins")->set_active(true);
    step(170);
    EXPECT_TRUE(shown("MenuCanvas/NotEnoughCoins"));
    step(20);
    EXPECT_FALSE(shown("MenuCanvas/NotEnoughCoins"));
}

// The shipped level grid with many levels open: the scroll brings the highest
// open level into view and the view stays full of buttons (the grid's content,
// moved by the scroll, is held inside the view at its end).
TEST_F(MenuContent, the_level_grid_scrolls_to_a_late_level_and_the_view_stays_full) {
    engine::UiSystem ui(world);
    engine::prefs().set_int("language_selected", 1);
    const std::string view = "MenuCanvas/LevelSelection/Grid/View";
    for (int unlocked : {1, 20, 30}) {
        SCOPED_TRACE(unlocked);
        engine::prefs().set_int("levels_unlocked", unlocked);
        load_real("main_menu");
        step();
        at("Menu")->send_message("play_btn_presssed");
        step(40);
        auto rect_of = [&](const std::string& path) { return at(path)->get_component<engine::RectTransform>()->rect(); };
        const auto v = rect_of(view), c = rect_of(view + "/Content");
        EXPECT_LE(c.min.x, v.min.x + 0.5f) << "no gap at the left";
        EXPECT_GE(c.max.x, v.max.x - 0.5f) << "no gap at the right";
        const auto b = rect_of(view + "/Content/Level_" + std::to_string(unlocked) + "/Open");
        EXPECT_GE(b.min.x, v.min.x - 0.5f) << "the highest open level is in view";
        EXPECT_LE(b.max.x, v.max.x + 0.5f) << "the highest open level is in view";
    }
}

// A right-to-left language lays the shipped main menu out from the right: the
// main panel's column of big buttons and the header's coins change sides, and a
// caption stands to the right of its value; other languages keep the authored side.
TEST_F(MenuContent, arabic_lays_the_main_panel_and_the_header_out_right_to_left) {
    engine::UiSystem ui(world);
    for (int language : {1, 5}) {
        SCOPED_TRACE(language);
        const bool rtl = language == 5;
        engine::prefs().set_int("language_selected", language);
        load_real("main_menu");
        step(90);  // the main panel has slid in
        auto centre_x = [&](const char* path) {
            return at(path)->get_component<engine::RectTransform>()->rect().center().x;
        };
        const float middle = centre_x("MenuCanvas/Header");  // the header fills the canvas
        EXPECT_EQ(centre_x("MenuCanvas/MainPanel/Play") > middle, rtl) << "the column of big buttons";
        EXPECT_EQ(centre_x("MenuCanvas/MainPanel/Rate") < middle, rtl) << "the column of small buttons";
        EXPECT_EQ(centre_x("MenuCanvas/Header/Coins") < middle, rtl) << "the coins";
        EXPECT_EQ(centre_x("MenuCanvas/Header/CoinIcon") > centre_x("MenuCanvas/Header/Coins"), rtl)
            << "the caption to the right of its value";
    }
}

// The numbers a player meets on the shipped menus read in the selected language's
// digits, whether code writes them (coins, counts) or the scene holds them (level
// cells, prices, captions with a number in them), and a rifle's price drawn in any
// language still buys it. In Arabic no shown caption keeps a Western digit but the
// coin packs' money, which is the platform store's own text.
TEST_F(MenuContent, menu_numbers_read_in_the_selected_languages_digits) {
    namespace local = game::local;
    auto text_of = [&](const std::string& path) {
        auto* o = at(path);
        auto* t = o ? o->get_component<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    };
    auto western_digits_shown = [&] {
        std::vector<std::string> found;
        world.for_each_object([&](engine::GameObject* o) {
            auto* t = o->get_component<engine::Text>();
            if (!t || !o->active_in_hierarchy() || o->path().find("/CoinPacks/") != std::string::npos) return;
            if (std::any_of(t->text.begin(), t->text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                found.push_back(o->path() + ": " + t->text);
        });
        return found;
    };
    const std::string ws = "MenuCanvas/Weapon_Selection", grid = "MenuCanvas/LevelSelection/Grid/View/Content";
    for (int language = 0; language < local::language_count; ++language) {
        SCOPED_TRACE(language);
        auto only_its_digits_shown = [&] {
            if (language == local::right_to_left_language) {
                EXPECT_EQ(western_digits_shown(), std::vector<std::string>{});
            }
        };
        engine::prefs().set_int("language_selected", language);
        engine::prefs().set_int("total_coins", 12345);
        engine::prefs().set_int("medic_pack_count", 3);
        engine::prefs().set_int("levels_unlocked", 3);
        engine::prefs().set_int("weapons_unlocked_2", 0);
        // The kept language manager reloads as the language panel has it do.
        if (auto* manager = game::Language_Changer_Manager::Instance()) manager->language_has_been_changed();
        load_real("main_menu");
        step(90);
        EXPECT_EQ(text_of("MenuCanvas/Header/Coins"), local::number(12345, language));
        EXPECT_EQ(text_of("MenuCanvas/Header/Medic"), local::number(3, language));
        only_its_digits_shown();

        at("Menu")->send_message("play_btn_presssed");
        step(40);
        EXPECT_EQ(text_of(grid + "/Level_2/Open/Label"), local::number(2, language));
        EXPECT_EQ(text_of(grid + "/Level_12/Locked/Number"), local::number(12, language));
        EXPECT_EQ(text_of("MenuCanvas/LevelSelection/Missions/Mission2/Locked/Label").find("2") == std::string::npos,
                  language == local::right_to_left_language)
            << "a number inside a translation: " << text_of("MenuCanvas/LevelSelection/Missions/Mission2/Locked/Label");
        only_its_digits_shown();

        at("Menu")->send_message("level_btn_pressed", 1);
        step();
        auto* weapons = at(ws)->get_component<game::weapon_selection>();
        for (int turns = 0; turns < 5 && weapons->current_weapon != 2; ++turns) weapons->next_weapon_btn_click(-1);
        ASSERT_EQ(weapons->current_weapon, 2);  // not owned: its price is on show
        step(40);
        const std::string price = ws + "/Cards/Gun_2/Locked/Cover/Price";
        EXPECT_EQ(text_of(price), local::number(1500, language));
        only_its_digits_shown();
        at(ws)->send_message("buy_weapon", price);
        EXPECT_EQ(engine::prefs().get_int("weapons_unlocked_2"), 1) << "bought at the price drawn";
        EXPECT_EQ(coins(), 12345 - 1500);

        at("Menu")->send_message("open_store_panel");
        at("MenuCanvas/Store")->send_message("btn_item_clicked", 0);
        step(40);
        EXPECT_EQ(text_of("MenuCanvas/Store/Holdings/Coins/Value"), local::number(12345 - 1500, language));
        EXPECT_EQ(text_of("MenuCanvas/Store/Page0/Offer2/Price"), local::number(240, language));
        only_its_digits_shown();
    }
}

// Right to left beyond the main panel: the level grid counts from the right (and
// its scroll still brings the highest open level into a full view), the missions
// too; the weapon cards put the rifle on the right with the arrows turned; the
// store's tabs run from the right. A language picked in the shipped language panel
// turns the header on show at once.
TEST_F(MenuContent, arabic_lays_the_grid_the_weapon_cards_and_the_store_out_right_to_left) {
    engine::UiSystem ui(world);
    const std::string ls = "MenuCanvas/LevelSelection", view = ls + "/Grid/View", ws = "MenuCanvas/Weapon_Selection";
    auto rect_of = [&](const std::string& path) { return at(path)->get_component<engine::RectTransform>()->rect(); };
    auto x_of = [&](const std::string& path) { return rect_of(path).center().x; };
    for (int language : {1, 5}) {
        SCOPED_TRACE(language);
        const bool rtl = language == 5;
        engine::prefs().set_int("language_selected", language);
        engine::prefs().set_int("levels_unlocked", 20);
        engine::prefs().set_int("weapons_unlocked_2", 0);
        load_real("main_menu");
        step();
        const float middle = x_of("MenuCanvas/Header");
        at("Menu")->send_message("play_btn_presssed");
        step(60);
        EXPECT_EQ(x_of(view + "/Content/Level_1/Open") > x_of(view + "/Content/Level_4/Open"), rtl) << "level order";
        EXPECT_EQ(x_of(ls + "/Missions/Mission1") > x_of(ls + "/Missions/Mission2"), rtl) << "mission order";
        EXPECT_EQ(x_of(ls + "/Back") > middle, rtl) << "back at the reader's start";
        const auto v = rect_of(view), c = rect_of(view + "/Content"), b = rect_of(view + "/Content/Level_20/Open");
        EXPECT_LE(c.min.x, v.min.x + 0.5f) << "no gap at the left";
        EXPECT_GE(c.max.x, v.max.x - 0.5f) << "no gap at the right";
        EXPECT_GE(b.min.x, v.min.x - 0.5f) << "the highest open level is in view";
        EXPECT_LE(b.max.x, v.max.x + 0.5f) << "the highest open level is in view";

        at("Menu")->send_message("level_btn_pressed", 1);
        step();
        auto* weapons = at(ws)->get_component<game::weapon_selection>();
        for (int turns = 0; turns < 5 && weapons->current_weapon != 2; ++turns) weapons->next_weapon_btn_click(-1);
        step(40);
        const std::string card = ws + "/Cards/Gun_2";
        EXPECT_EQ(x_of(card + "/Picture") > middle, rtl) << "the rifle on the reader's side";
        EXPECT_EQ(x_of(card + "/Locked/Cover/Buy") < x_of(card + "/Locked/Cover/Price"), rtl);
        EXPECT_EQ(x_of(ws + "/Prev") > middle, rtl);
        EXPECT_EQ(at(ws + "/Prev/Label")->get_component<engine::Text>()->text, rtl ? ">" : "<") << "points outward";
        EXPECT_EQ(at(ws + "/Next/Label")->get_component<engine::Text>()->text, rtl ? "<" : ">");

        at("Menu")->send_message("open_store_panel");
        step(40);
        EXPECT_EQ(x_of("MenuCanvas/Store/Tab0") > x_of("MenuCanvas/Store/Tab1"), rtl) << "tab order";
        EXPECT_EQ(x_of("MenuCanvas/Store/Play") < middle, rtl);
        EXPECT_EQ(x_of("MenuCanvas/Store/Holdings") < middle, rtl);
    }

    // Picked in the language panel, with the header on show all along.
    engine::prefs().set_int("language_selected", 1);
    load_real("main_menu");
    step(5);
    const float middle = x_of("MenuCanvas/Header");
    ASSERT_GT(x_of("MenuCanvas/Header/Coins"), middle);
    at("Menu")->send_message("language_change");
    step();
    at("MenuCanvas/Languages/List/Lang5")->get_component<engine::Button>()->press();
    step();
    EXPECT_LT(x_of("MenuCanvas/Header/Coins"), middle) << "the header turned without being shown again";
    EXPECT_EQ(at("MenuCanvas/Header/CoinIcon")->get_component<engine::Text>()->text,
              game::Language_Changer_Manager::Instance()->GetText("COINS"));
}
