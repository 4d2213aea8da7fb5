/*
 * Drives the main menu component through its public button handlers and checks which panels are
 * shown, what is stored in the preferences and which messages and log lines go out. menu_scene()
 * builds a menu whose panels are empty named objects, and MainMenu::open() loads it as a fresh
 * visit, so preferences and static game flags must be set beforehand. A second group loads small
 * scenes with one settings slider and follows a value from the slider to the preferences, back to
 * the slider and into the running game's statics.
 */
#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "game/menus/main_menu_1.h"
#include "game/menus/sensitivity_value.h"
#include "game/player/mouse_look.h"
#include "game/shared/profile_keys.h"
#include "tests/menus/menu_fixture.h"

using game::main_menu_1;
using nlohmann::json;

namespace {

// The object names the menu's panel fields refer to. open_panels() reports in this order, so an
// expected list with several panels has to follow it too.
const char* const kPanels[] = {"main", "levels", "weapons", "settings", "languages", "rate", "want", "packs", "store"};

// The menu with empty panels; the store panel carries the tag "store".
json menu_scene(bool with_env = true) {
    json menu = {{"type", "main_menu_1"}, {"main_menu_panel", "main"}, {"level_selection_panel", "levels"},
                 {"Weapon_Selection", "weapons"}, {"setting_menu_panel", "settings"}, {"languages_panel", "languages"},
                 {"rate_us_panel", "rate"}, {"want_to_rate", "want"}, {"nec_panel", "packs"}, {"store", "store"}};
    // Leaves out the menu's reference, not the object: "backdrop" is in the scene either way, so
    // the test without it exercises an unset field.
    if (with_env) menu["env_obj"] = "backdrop";
    json objects = {{{"name", "MainCamera"}, {"tag", "MainCamera"}}, {{"name", "Menu"}, {"components", {menu}}},
                    {{"name", "backdrop"}, {"active", false}},
                    {{"name", "MusicButton"}}};
    for (const char* p : kPanels) {
        json o = {{"name", p}, {"active", false}};
        if (std::string(p) == "store") o["tag"] = "store";
        objects.push_back(o);
    }
    return {{"objects", objects}};
}

class MainMenu : public menu_test::MenuWorld {
protected:
    // Each call stands for one visit to the menu. The step lets the menu start, which is when it
    // picks its first panel. Preferences survive the reload, so calling this twice shows what a
    // second visit makes of the first one's stored values; the returned pointer belongs to the
    // newest scene.
    main_menu_1* open(bool with_env = true) {
        load(menu_scene(with_env).dump());
        step();
        return at("Menu")->get_component<main_menu_1>();
    }
    // Returns every shown panel rather than testing a single one, so comparing with a one-element
    // list also proves that the other eight are hidden.
    std::vector<std::string> open_panels() {
        std::vector<std::string> out;
        for (const char* p : kPanels)
            if (shown(p)) out.push_back(p);
        return out;
    }
    using Panels = std::vector<std::string>;
};

struct CountryCase {
    const char* name;
    const char* country;  // null: "which_country" absent
    bool ignore_country;
    bool language_stored_before;
    bool prompt;
};

class LanguagePrompt : public MainMenu, public ::testing::WithParamInterface<CountryCase> {};

TEST_P(LanguagePrompt, opens_once_where_the_country_rule_allows) {
    const auto& c = GetParam();
    if (c.country) engine::prefs().set_string("which_country", c.country);
    // 3 is different from the 1 that the prompt stores by itself, and its presence alone is enough
    // to keep the prompt away.
    if (c.language_stored_before) engine::prefs().set_int("language_selected", 3);
    game::preloadingscene::ignore_country = c.ignore_country;
    open();
    EXPECT_EQ(open_panels(), c.prompt ? Panels{"languages"} : Panels{"main"});
    // The key is created at the moment the prompt opens, before any button is pressed. For
    // "elsewhere" it is absent, the prompt shows and 1 is stored; for "excluded_country" no prompt
    // shows and the key stays absent.
    bool stored_now = !c.language_stored_before && c.prompt;
    EXPECT_EQ(engine::prefs().has_key("language_selected"), c.language_stored_before || stored_now);
    if (stored_now) {
        EXPECT_EQ(engine::prefs().get_int("language_selected"), 1);
    }
    // The next visit opens on the main panel, chosen or not.
    open();
    // Where the prompt was shown, the stored 1 now suppresses it; where the country rule held it
    // back, the rule still does.
    EXPECT_EQ(open_panels(), Panels{"main"});
}

// An absent country counts as allowed, like any row whose country is not excluded. The two
// "Pakistan" rows differ only in ignore_country, which lifts the exclusion.
INSTANTIATE_TEST_SUITE_P(Countries, LanguagePrompt,
                         ::testing::Values(CountryCase{"first_run", nullptr, false, false, true},
                                           CountryCase{"elsewhere", "Germany", false, false, true},
                                           CountryCase{"excluded_country", "Pakistan", false, false, false},
                                           CountryCase{"excluded_but_ignored", "Pakistan", true, false, true},
                                           CountryCase{"already_chosen", "Germany", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, the_first_visit_creates_its_keys_without_touching_existing_ones) {
    // Stored before the first visit, so the defaults written by the menu must skip this key while
    // they create the others.
    engine::prefs().set_int("total_coins", 55);
    open();
    auto& p = engine::prefs();
    EXPECT_EQ(p.get_int("total_coins"), 55);
    EXPECT_EQ(p.get_int("medic_pack_count"), 2);
    EXPECT_EQ(p.get_int("air_strike_count"), 2);
    EXPECT_EQ(p.get_int("armour_selected"), -1);
    EXPECT_EQ(p.get_int("levels_unlocked"), 1);
    EXPECT_EQ(p.get_int("yes_no_rate_us"), -1);
    EXPECT_TRUE(shown("backdrop"));
    EXPECT_TRUE(engine::application().keep_awake());
}

TEST_F(MainMenu, a_missing_backdrop_is_logged_and_the_menu_works) {
    // A stored language keeps the first-run prompt away, so the menu opens on its main panel. The
    // tests below store it for the same reason.
    engine::prefs().set_int("language_selected", 1);
    auto* menu = open(false);
    EXPECT_TRUE(lines.contains("main_menu env_obj is missing"));
    menu->play_btn_presssed();
    EXPECT_EQ(open_panels(), Panels{"levels"});
}

TEST_F(MainMenu, the_next_button_of_a_result_panel_opens_the_level_selection) {
    engine::prefs().set_int("language_selected", 1);
    // Despite its name, the flag leads to the level panel. The menu clears it while opening, so it
    // acts for one visit.
    game::GameManager1::make_weapon_selection = true;
    open();
    EXPECT_EQ(open_panels(), Panels{"levels"});
    EXPECT_FALSE(game::GameManager1::make_weapon_selection);
}

TEST_F(MainMenu, panels_follow_the_buttons_and_a_level_button_sets_the_session_level) {
    engine::prefs().set_int("language_selected", 1);
    auto* menu = open();
    menu->play_btn_presssed();
    EXPECT_EQ(open_panels(), Panels{"levels"});
    menu->level_btn_pressed(7);
    EXPECT_EQ(open_panels(), Panels{"weapons"});
    EXPECT_EQ(game::GameManager::level_no, 7);
    EXPECT_EQ(menu->level_no, 7);
    // With mission 0 on show, button 7 meant level 7. Mission 1 adds 40 to the button's number, so
    // button 2 gives 40 + 2 = 42.
    main_menu_1::mission_no = 1;
    menu->level_btn_pressed(2);
    EXPECT_EQ(game::GameManager::level_no, 42) << "a button stands for its number in the mission on show";
    // The level press left the weapon panel on show. The panels are put back by hand here so that
    // the level panel's own back button has something to close.
    at("weapons")->set_active(false);
    at("levels")->set_active(true);
    menu->back_of_level_selection_pressed();
    menu->setting_btn_pressed();
    EXPECT_EQ(open_panels(), Panels{"settings"});
    menu->back_of_setting_pressed();
    EXPECT_EQ(open_panels(), Panels{"main"});
    EXPECT_FALSE(log.messages("Click").empty());
}

TEST_F(MainMenu, the_store_returns_to_the_last_active_panel_in_order) {
    engine::prefs().set_int("language_selected", 1);
    auto* menu = open();
    at("levels")->set_active(true);  // main and level selection are both on
    menu->open_store_panel();
    EXPECT_TRUE(shown("store"));
    auto sent = log.messages("prev_panel_rec");
    // Fatal on purpose: front() and back() below are undefined on an empty list. There is one
    // message for each active panel, the main panel's first and the level panel's last.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().fields["value"], "levels");
    EXPECT_EQ(sent.front().fields["value"], "main");
}

TEST_F(MainMenu, exit_asks_once_per_visit_and_declining_quits) {
    engine::prefs().set_int("language_selected", 1);
    auto* menu = open();
    // The stored answer is still the -1 that the first visit creates, meaning no answer yet, so
    // the question comes up instead of a quit.
    menu->exit_rate();
    EXPECT_TRUE(shown("want"));
    EXPECT_FALSE(engine::application().quit_requested());
    menu->yes_or_no(0);
    EXPECT_FALSE(shown("want"));
    EXPECT_EQ(engine::prefs().get_int("yes_no_rate_us"), 0);
    EXPECT_TRUE(engine::application().quit_requested());
    // The request belongs to the application and outlives the scene. Left set, it would satisfy
    // the last check even if the second exit did nothing.
    engine::application().clear_quit_request();
    // A later exit with "no" stored quits at once, even on a fresh visit.
    menu = open();
    menu->exit_rate();
    EXPECT_FALSE(shown("want"));
    EXPECT_TRUE(engine::application().quit_requested());
}

TEST_F(MainMenu, exit_answers_yes_rate_or_quit_as_stored) {
    engine::prefs().set_int("language_selected", 1);
    auto* menu = open();
    menu->exit_rate();
    menu->yes_or_no(5);  // not an answer: nothing changes
    EXPECT_TRUE(shown("want"));
    EXPECT_EQ(engine::prefs().get_int("yes_no_rate_us"), -1);
    menu->yes_or_no(1);
    EXPECT_TRUE(shown("rate"));
    EXPECT_EQ(engine::prefs().get_int("yes_no_rate_us"), 1);
    // Hidden by hand, so that finding the panel shown after the next exit proves that this call
    // opened it.
    at("rate")->set_active(false);
    menu->exit_rate();
    EXPECT_TRUE(shown("rate")) << "with 1 stored the rate panel opens";
    EXPECT_FALSE(engine::application().quit_requested());
}

TEST_F(MainMenu, asking_again_in_one_visit_with_no_answer_quits) {
    engine::prefs().set_int("language_selected", 1);
    auto* menu = open();
    menu->exit_rate();
    // Closes the question without an answer, so the stored value stays at -1. The second exit
    // therefore quits because this visit has already asked, not because of a stored "no".
    at("want")->set_active(false);
    menu->exit_rate();
    EXPECT_TRUE(engine::application().quit_requested());
}

TEST_F(MainMenu, music_and_sound_buttons_flip_their_setting_and_swap_their_picture) {
    engine::prefs().set_int("language_selected", 1);
    auto* menu = open();
    // The stored string answers "is it muted?": "yes" goes with isMusicMute being true. The first
    // click on a fresh profile mutes, the second brings the music back.
    menu->music_clicked("MusicButton");
    EXPECT_EQ(engine::prefs().get_string("Music"), "yes");
    EXPECT_TRUE(game::GameManager1::isMusicMute);
    menu->music_clicked("MusicButton");
    EXPECT_EQ(engine::prefs().get_string("Music"), "no");
    EXPECT_FALSE(game::GameManager1::isMusicMute);
    menu->sound_clicked("MusicButton");
    EXPECT_EQ(engine::prefs().get_string("Sound"), "yes");
    EXPECT_TRUE(game::GameManager1::isSoundMute);
    // Two music clicks and one sound click. Both kinds name the same object here, and the
    // different message names keep their counts apart.
    EXPECT_EQ(log.messages("sprite_swap").size(), 2u);
    EXPECT_EQ(log.messages("sprite_swap2").size(), 1u);
}

TEST_F(MainMenu, a_language_button_stores_its_number_and_goes_back_to_the_main_panel) {
    // No language is stored beforehand, so the prompt is up and has already written 1; the
    // button's 5 must replace that value.
    auto* menu = open();
    EXPECT_EQ(open_panels(), Panels{"languages"});
    menu->language_selection_panel(5);
    EXPECT_EQ(engine::prefs().get_int("language_selected"), 5);
    EXPECT_EQ(open_panels(), Panels{"main"});
}

TEST_F(MainMenu, remove_ads_logs_and_asks_the_ads_object_when_there_is_one) {
    engine::prefs().set_int("language_selected", 1);
    auto* menu = open();
    menu->remove_ads();
    EXPECT_TRUE(lines.contains("ads_removed"));
    EXPECT_TRUE(log.messages("buy_remove_ads").empty());
    // The object is created after the menu has opened and after a first call that found nothing,
    // so the menu has to look it up by its tag at the time of the call.
    auto* ads = world.create_object("AdsObject");
    ads->set_tag("ads_obj");
    menu->remove_ads();
    EXPECT_EQ(log.messages("buy_remove_ads").size(), 1u);
}

// ---- settings sliders ----------------------------------------------------------------------

struct SliderCase {
    const char* component;
    const char* key;
    // slider is the value handed in, stored is what the preference must hold and shown is what the
    // slider must read afterwards. For sensitivity the preference is twice the slider and at least
    // 0.1: 0.3 is stored as 0.6 and shown as 0.3, while 0 is raised to 0.1 and shown as 0.05.
    // Music and sound are stored unscaled.
    float slider;
    float stored;
    float shown;
};

class SettingsSliders : public menu_test::MenuWorld, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SettingsSliders, a_change_stores_the_clamped_value_and_shows_it_again) {
    const auto& c = GetParam();
    load(json({{"objects",
                {{{"name", "row"},
                  {"components", {{{"type", c.component}, {"sen_slider", "row/slider"}}}},
                  {"children", {{{"name", "slider"}, {"components", {{{"type", "Slider"}}}}}}}}}}})
             .dump());
    // Lets the row start before its value is changed, so the change is the last write to the
    // preference and the slider.
    step();
    // The three component types are all reached through this one type, which lets a single test
    // body serve every row.
    auto* row = at("row")->get_component<game::settings_slider>();
    row->value_changed(c.slider);
    EXPECT_FLOAT_EQ(engine::prefs().get_float(c.key), c.stored);
    EXPECT_FLOAT_EQ(at("row/slider")->get_component<engine::Slider>()->value, c.shown);
    // Each setting also has a static that the running game uses, and it must follow the change at
    // once. The rows for other keys skip the check.
    if (std::string(c.key) == "music_value") {
        EXPECT_FLOAT_EQ(game::GameManager1::music_volume, c.shown);
    }
    if (std::string(c.key) == "sen_value") {
        EXPECT_FLOAT_EQ(game::MouseLook::sensitivity, c.stored) << "the look follows twice the slider";
    }
    if (std::string(c.key) == "sound_value") {
        EXPECT_FLOAT_EQ(game::GameManager1::sound_volume, c.shown);
    }
}

// The music rows go past both ends of the range: 1.5 comes down to 1 and -0.2 comes up to 0. The
// sound row stays inside it and must pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Clamps, SettingsSliders,
                         ::testing::Values(SliderCase{"sensitivity_value", "sen_value", 1.f, 2.f, 1.f},
                                           SliderCase{"sensitivity_value", "sen_value", 0.f, 0.1f, 0.05f},
                                           SliderCase{"sensitivity_value", "sen_value", 0.3f, 0.6f, 0.3f},
                                           SliderCase{"music_value", "music_value", 1.5f, 1.f, 1.f},
                                           SliderCase{"music_value", "music_value", -0.2f, 0.f, 0.f},
                                           SliderCase{"sound_value", "sound_value", 0.75f, 0.75f, 0.75f}),
                         [](const auto& info) {
                             // Several rows share a key, and test names within a suite must be
                             // unique, so the row's index is appended.
                             return std::string(info.param.key) + "_" + std::to_string(info.index);
                         });

// No step follows the load, so the defaults must be in place as soon as loading ends. Sensitivity
// stores 1 and shows half of it, 0.5; music stores and shows the same 0.5 and passes it on to the
// game's volume.
TEST_F(MainMenu, a_slider_without_its_key_stores_the_default_and_shows_it) {
    load(R"({"objects": [
      {"name": "sen", "components": [{"type": "sensitivity_value", "sen_slider": "sen/s"}],
       "children": [{"name": "s", "components": [{"type": "Slider"}]}]},
      {"name": "mus", "components": [{"type": "music_value", "sen_slider": "mus/s"}],
       "children": [{"name": "s", "components": [{"type": "Slider"}]}]}
    ]})");
    EXPECT_FLOAT_EQ(engine::prefs().get_float("sen_value"), 1.f);
    EXPECT_FLOAT_EQ(at("sen/s")->get_component<engine::Slider>()->value, 0.5f);
    EXPECT_FLOAT_EQ(engine::prefs().get_float("music_value"), 0.5f);
    EXPECT_FLOAT_EQ(game::GameManager1::music_volume, 0.5f);
}

}  // namespace
