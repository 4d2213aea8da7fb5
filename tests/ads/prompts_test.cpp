/*
 * Covers the rate-us and share prompts from button press to effect. One scene holds the links, the
 * rate button, both panels and the sharer; tests press by calling the component's method, then
 * check the opened URL, the stored answer, the logged messages and which objects are still active.
 * The links component reads its store pages from the settings, so the fixture sets them before a
 * scene is loaded.
 */
#include "ads_fixture.h"
#include "engine/platform/application.h"
#include "engine/platform/share.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/rate_us_check.h"
#include "game/ads/rate_us_panel.h"
#include "game/ads/share.h"
#include "game/ads/share_panel.h"

using namespace ads_test;

namespace {

// The rate button already carries an action aimed at HUD, so that a test can see it being replaced
// by the component's own. The coins panel starts inactive, which makes its appearance a sign that
// a share was credited.
const char* kPromptScene = R"({"objects": [
  {"name": "Links", "components": [{"type": "links"}]},
  {"name": "HUD", "tag": "ingamegui", "components": []},
  {"name": "Sharer", "components": [{"type": "Share"}]},
  {"name": "Rate", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button",
      "on_click": [{"target": "HUD", "method": "something_else"}]},
      {"type": "rate_us_check", "icon": "Rate", "more_Games": "more_games_icon"}],
   "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]}]},
  {"name": "RatePanel", "components": [{"type": "rate_us_panel"}]},
  {"name": "SharePanel", "components": [{"type": "share_panel", "added_coins_panel": "Coins"}]},
  {"name": "Coins", "active": false}]})";

class Prompts : public AdsWorld {
protected:
    Prompts() {
        engine::settings().set_override("store_android_app_link", store_link(kOwnPackage));
        engine::settings().set_override("publisher_android_page", "https://play.google.com/store/apps/dev?id=pub");
    }
    std::vector<std::string> opened() const {
        std::vector<std::string> out;
        for (auto& e : log.of_kind("url")) out.push_back(e.fields["url"]);
        return out;
    }
    std::string label() { return any("Label")->get_component<engine::Text>()->text; }
};

TEST_F(Prompts, the_rate_button_has_two_forms) {
    struct Case {
        int answer;  // -1 fresh installation, 0 declined, 1 accepted
        const char* label;
        const char* sprite;
        const char* opens;
    };
    // A declined rating, 0, is the one answer that changes the button: it becomes a link to the
    // publisher's page, with its own sprite. A fresh installation and an accepted rating both keep
    // the rating form.
    const Case cases[] = {
        {-1, "RATE US", "", "https://play.google.com/store/apps/details?id=com.varnok.sniper"},
        {1, "RATE US", "", "https://play.google.com/store/apps/details?id=com.varnok.sniper"},
        {0, "MORE GAMES", "more_games_icon", "https://play.google.com/store/apps/dev?id=pub"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The answer is stored before the load because the button takes its form when it is
        // enabled. Switching it off and on further down makes it read the answer again within the
        // same scene.
        engine::prefs().set_int("yes_no_rate_us", c.answer);
        load(kPromptScene);
        step();
        EXPECT_EQ(label(), c.label);
        EXPECT_EQ(any("Rate")->get_component<engine::Image>()->sprite, c.sprite);
        auto* button = any("Rate")->get_component<engine::Button>();
        ASSERT_EQ(button->on_click.size(), 1u);  // its own action replaced the scene's
        EXPECT_TRUE(button->press());
        EXPECT_EQ(opened().back(), c.opens);
    }
    // A changed answer shows the next time the button is enabled.
    engine::prefs().set_int("yes_no_rate_us", 1);
    any("Rate")->set_active(false);
    any("Rate")->set_active(true);
    EXPECT_EQ(label(), "RATE US");
}

TEST_F(Prompts, the_rate_panel_buttons) {
    load(kPromptScene);
    step();
    auto* panel = any("RatePanel")->get_component<game::rate_us_panel>();
    panel->rate_us_ingame_pressed();
    EXPECT_EQ(opened().back(), store_link(kOwnPackage));
    EXPECT_EQ(engine::prefs().get_int("rate_us_propmt"), 1);
    EXPECT_FALSE(any("RatePanel")->active_self());
    any("RatePanel")->set_active(true);
    panel->close_ingame_pressed();
    EXPECT_FALSE(any("RatePanel")->active_self());
    EXPECT_FALSE(engine::application().quit_requested());
    // The main-menu close asks the application to quit, unlike the in-game close just before it,
    // which merely hides the panel.
    panel->close_main_menu_pressed();
    EXPECT_TRUE(engine::application().quit_requested());
}

TEST_F(Prompts, every_share_from_a_level_credits_coins) {
    load(kPromptScene);
    step();
    // Two rounds show that the stored prompt flag does not block a second credit. The flag stays
    // at 1, so it is a mark and not a count.
    for (int i = 0; i < 2; ++i) {
        any("SharePanel")->set_active(true);
        any("SharePanel")->get_component<game::share_panel>()->share_us_ingame_pressed();
        EXPECT_FALSE(any("SharePanel")->active_self());
    }
    EXPECT_EQ(log.messages("share_add_coins").size(), 2u);
    EXPECT_EQ(engine::prefs().get_int("share_us_propmt"), 1);
    EXPECT_TRUE(any("Coins")->active_self());
    // Off Android the plugin is never asked, and the coins do not wait for it.
    EXPECT_TRUE(log.of_kind("share").empty());
    // Closing the panel without sharing must leave the message count at 2.
    any("SharePanel")->set_active(true);
    any("SharePanel")->get_component<game::share_panel>()->share_close_ingame_pressed();
    EXPECT_EQ(log.messages("share_add_coins").size(), 2u);
}

TEST_F(Prompts, on_android_the_share_request_names_the_game_and_its_page) {
    engine::application().set_platform_kind(engine::PlatformKind::Android);
    engine::settings().set_override("share_plugin_class", "com.varnok.share.Plugin");
    load(kPromptScene);
    step();
    EXPECT_TRUE(lines.contains("sharePluginClass is null"));  // no bridge in this build to bind
    any("Sharer")->get_component<game::Share>()->share_game();
    // The platform is put back before the ASSERT, because a failing ASSERT leaves the test at once
    // and Android would stay set.
    engine::application().set_platform_kind(engine::PlatformKind::Headless);
    auto ev = log.of_kind("share");
    // The share itself is the second logged event, so its fields are read from ev[1].
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].fields["headline"], "Varnok");
    EXPECT_EQ(ev[1].fields["subject"], "Real awesome game");
    EXPECT_EQ(ev[1].fields["text"], "Try this game as a challenge " + store_link(kOwnPackage));
    EXPECT_TRUE(lines.contains("share call start"));
    EXPECT_TRUE(lines.contains("share call end"));
}

}  // namespace
