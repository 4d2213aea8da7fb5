#include "ads_fixture.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/ads/banner_manager.h"
#include "game/ads/custom_banner_timer.h"
#include "game/ads/timer_counter.h"
#include "game/ads/top_new_games.h"

using namespace ads_test;
using game::Get_Data_From_Server;

namespace {

// The text begins with a comma so that it can be appended straight after kInterstitialObject
// inside one object list. menu_scene() uses it alone and therefore skips the first two characters,
// the comma and the line break.
const std::string kBannerObject = R"(,
  {"name": "BannerCanvas", "components": [{"type": "Canvas"}, {"type": "custom_banner_timer",
     "banner_obj": "BannerCanvas/Strip", "icon": "BannerCanvas/Strip/Icon", "game_name": "BannerCanvas/Strip/Name"}],
   "children": [{"name": "Strip", "components": [{"type": "RectTransform"}, {"type": "Image"}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]},
                  {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
  {"name": "IconAd", "components": [{"type": "RectTransform"}, {"type": "native_icon_ad",
     "icon": "IconAd/Icon", "game_name": "IconAd/Name"}],
   "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]},
                {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "TopNew", "components": [{"type": "Top_new_games"}]},
  {"name": "Links", "components": [{"type": "links"}]})";

// A menu scene holding the house banner, icon ad, top-new-games button and links.
std::string menu_scene() {
    std::string scene = R"({"objects": [)";
    scene.append(kBannerObject.begin() + 2, kBannerObject.end());  // without the leading comma
    scene += "]}";
    return scene;
}

// interstitial() and panel_image() look their objects up by name at each call and use the result
// unchecked, so a test must first build the ads object with kInterstitialObject. opened() gives
// the URLs in the order they were logged, which lets tests read the latest one with back().
class HouseAds : public AdsWorld {
protected:
    std::vector<std::string> opened() const {
        std::vector<std::string> out;
        for (auto& e : log.of_kind("url")) out.push_back(e.fields["url"]);
        return out;
    }
    game::Custom_Interstitial* interstitial() { return any("HouseAd")->get_component<game::Custom_Interstitial>(); }
    engine::RawImage* panel_image() { return any("Panel")->get_component<engine::RawImage>(); }
};

TEST_F(HouseAds, before_any_picture_the_interstitial_shows_slot_zero) {
    // No catalogue at all on the server.
    make_ads_object("", kInterstitialObject);
    settle();
    EXPECT_FALSE(any("Panel")->active_self());
    engine::ads().show_interstitial();  // nothing loaded, online: the house interstitial
    ASSERT_TRUE(any("Panel")->active_self());
    EXPECT_TRUE(game::Custom_Interstitial::custom_ins_started);
    EXPECT_EQ(panel_image()->texture_data(), engine::white_texture());
    EXPECT_EQ(panel_image()->texture, "house_default");
    EXPECT_TRUE(any("Timer")->active_self());
    interstitial()->open_game();
    EXPECT_EQ(opened(), std::vector<std::string>{"https://scene.example/slot0"});
    EXPECT_FALSE(any("Panel")->active_self());
    EXPECT_TRUE(game::Custom_Interstitial::custom_ins_started);  // only the close button clears it
    interstitial()->UI_Close_btn();
    EXPECT_FALSE(game::Custom_Interstitial::custom_ins_started);
}

TEST_F(HouseAds, a_picture_that_promotes_this_game_is_never_copied) {
    serve_catalogue("/g/");
    serve_country();
    // The list holds eight links: this game's own store link in first place, then the ordinary
    // links 2 to 8. Position in the list is the slot number, so slot 1 is the one that must be
    // skipped.
    std::string list = store_link(kOwnPackage);
    for (int n = 2; n <= 8; ++n) {
        list += ',';
        list += inst_link(n);
    }
    server.put("/g/inst/inst_links.html", list);
    // The seed is chosen so that the start slot comes out as 1, the one promoting this game. It
    // has to be set before the ads object is made, and the ASSERT on inst_counter confirms the
    // draw before anything is concluded from it.
    engine::random::seed(game_test::seed_giving(1, 1, 9));
    auto* g = make_ads_object("", kInterstitialObject);
    settle();
    ASSERT_EQ(Get_Data_From_Server::inst_counter, 1);
    engine::ads().show_custom_interstitial();
    EXPECT_EQ(panel_image()->texture_data(), engine::white_texture());  // slot 1 promotes us: the scene's picture stays
    interstitial()->open_game();
    EXPECT_EQ(opened().back(), "");  // slot 1 of the panel's links was never written
    // This moves the catalogue on from slot 1 to the next picture. Slot 2 holds an ordinary link,
    // so after settling both the panel's picture and the link it opens must be number 2.
    g->check_more_inst_images();
    settle();
    engine::ads().show_custom_interstitial();
    EXPECT_EQ(picture_number(panel_image()->texture_data()), 2);
    interstitial()->open_game();
    EXPECT_EQ(opened().back(), inst_link(2));
    // The home ad was counted each time the panel showed.
    EXPECT_EQ(analytics_names(), (std::vector<std::string>{"one_For_Home", "one_For_Home"}));
}

TEST_F(HouseAds, offline_the_interstitial_hides_and_house_widgets_go) {
    // The network is cut before the ads object exists, so the widgets find themselves offline from
    // their first frame.
    engine::settings().set_override("network_reachable", "false");
    make_ads_object("", kInterstitialObject + kBannerObject);
    step(2);
    engine::ads().show_custom_interstitial();
    EXPECT_FALSE(any("Panel")->active_self());
    EXPECT_FALSE(any("Strip")->active_self());
    EXPECT_FALSE(any("IconAd")->active_self());
    EXPECT_FALSE(any("TopNew")->active_self());
}

TEST_F(HouseAds, the_countdown_reads_whole_seconds_in_real_time_and_hides_at_zero) {
    make_ads_object("", kInterstitialObject);
    world.set_time_scale(0.f);  // a paused game does not stop it
    engine::ads().show_custom_interstitial();
    auto* count = any("Count")->get_component<engine::Text>();
    auto* fill = any("Timer")->get_component<engine::Image>();
    std::vector<std::pair<int, std::string>> seen;  // frame, text
    // The limit of six seconds' worth of frames ends the loop even if the timer never hides; the
    // expectation after it then reports the failure. A text is recorded together with the frame on
    // which it first appeared.
    for (int frame = 1; frame <= 60 * 6 && any("Timer")->active_self(); ++frame) {
        step();
        if (seen.empty() || seen.back().second != count->text) seen.emplace_back(frame, count->text);
    }
    EXPECT_FALSE(any("Timer")->active_self());
    std::vector<std::string> texts;
    for (auto& [f, t] : seen) texts.push_back(t);
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // 5 for the first half second, then a whole second each.
    ASSERT_EQ(seen.size(), 6u);
    // The text is the remaining time rounded to the nearest second. At 60 frames a second, 4.5
    // seconds remain after 30 frames, so "4" appears near frame 31; 3.5 remain after 90, and 0.5
    // after 270, which puts "0" near frame 271. The tolerance of one frame covers rounding at the
    // boundary.
    EXPECT_NEAR(seen[1].first, 31, 1);
    EXPECT_NEAR(seen[2].first, 91, 1);
    EXPECT_NEAR(seen[5].first, 271, 1);
    EXPECT_LT(fill->fill_amount, 0.02f);
    // Showing again starts from 5.
    engine::ads().show_custom_interstitial();
    step();
    EXPECT_EQ(count->text, "5");
    EXPECT_EQ(any("Timer")->get_component<game::timer_counter>()->max_time, 5.f);
}

TEST_F(HouseAds, the_network_banner_replaces_the_house_banner) {
    serve_catalogue("/g/");
    serve_country();
    make_ads_object();
    settle();
    load(menu_scene());  // a menu scene; the ads object stays
    step(2);
    // The first turn comes before the pictures are in: the strip stays away rather
    // than show a blank icon without a name, and shows at the next turn.
    EXPECT_FALSE(any("Strip")->active_self());
    EXPECT_EQ(any("Name")->get_component<engine::Text>()->text, "");
    step(185);
    auto* strip = any("Strip");
    auto* banner = any("BannerCanvas")->get_component<game::custom_banner_timer>();
    ASSERT_TRUE(strip->active_self());
    EXPECT_EQ(any("Name")->get_component<engine::Text>()->text, "Native Game " + std::to_string(banner->rand));
    EXPECT_EQ(picture_number(any("Icon")->get_component<engine::RawImage>()->texture_data()), banner->rand);

    auto* manager = game::BannerManager::Instance();
    manager->Show_Banner();
    EXPECT_TRUE(engine::ads().banner_request_under_way());
    step(3);
    EXPECT_TRUE(strip->active_self());  // still loading: the house banner holds the place
    // Asked again while the request is under way: nothing happens.
    banner->close_btn_banner();
    manager->Show_Banner();
    EXPECT_FALSE(strip->active_self());
    banner->on_btn_banner();
    pump([&] { return engine::ads().is_banner_on_screen(); });
    step();
    EXPECT_FALSE(strip->active_self());
    manager->Hide_Banner();
    EXPECT_FALSE(engine::ads().is_banner_on_screen());
    // With the network banner gone, the next request brings the house banner back at once.
    manager->Show_Banner();
    EXPECT_TRUE(strip->active_self());
}

TEST_F(HouseAds, top_new_games_opens_a_catalogue_link_or_the_publisher_page) {
    engine::settings().set_override("publisher_android_page", "https://play.google.com/store/apps/dev?id=pub");
    serve_catalogue("/g/");
    serve_country();
    make_ads_object();
    settle();
    load(menu_scene());
    step(2);
    auto* top = any("TopNew")->get_component<game::Top_new_games>();
    // The link is drawn at random, so ten presses are made and the logged URLs are checked by
    // their common beginning; rfind with position 0 is a starts-with test.
    for (int i = 0; i < 10; ++i) top->open_top_new_game();
    for (auto& u : opened()) EXPECT_EQ(u.rfind(store_link("com.pub.inst"), 0), 0u) << u;
    // Every link promoting this game: the publisher page instead.
    auto* g = game::house_ads::find_catalogue();
    // Overwriting the links in the live catalogue leaves the button with no other game to offer,
    // which forces the publisher page.
    for (auto& l : g->top_new_games_links) l = store_link(kOwnPackage);
    top->open_top_new_game();
    EXPECT_EQ(opened().back(), "https://play.google.com/store/apps/dev?id=pub");
}

}  // namespace

namespace {

TEST_F(HouseAds, a_panel_shows_or_hides_the_house_banner_it_finds_by_tag) {
    serve_catalogue("/g/");
    serve_country();
    make_ads_object();
    settle();
    load(menu_scene().substr(0, menu_scene().size() - 2) + R"(,
      {"name": "HidingPanel", "active": false, "components": [{"type": "BannerHandlerScript", "hideOnThisPanel": true}]},
      {"name": "ShowingPanel", "active": false, "components": [{"type": "BannerHandlerScript"}]}]})");
    step(190);  // past the first turn, which comes before the pictures
    auto* strip = any("Strip");
    ASSERT_TRUE(strip->active_self());
    any("HidingPanel")->set_active(true);
    EXPECT_FALSE(strip->active_self());
    EXPECT_TRUE(lines.contains("Banner Script has not been assigned to HidingPanel, trying to get it from tag"));
    any("ShowingPanel")->set_active(true);
    EXPECT_TRUE(strip->active_self());
    // With no house banner in the scene the panel says so and does nothing else.
    load(R"({"objects": [{"name": "Lonely", "components": [{"type": "BannerHandlerScript"}]}]})");
    EXPECT_TRUE(lines.contains("Could not find custom_banner_timer tag on any gameobject"));
}

// Offline or with an empty catalogue there is no game to show: the strip never
// appears, however many turns go by, and appears once a catalogue comes in.
TEST_F(HouseAds, with_no_catalogue_the_house_banner_stays_away) {
    load(menu_scene());
    for (int turn = 0; turn < 4; ++turn) {
        step(185);
        EXPECT_FALSE(any("Strip")->active_self()) << "turn " << turn;
    }
}

TEST_F(HouseAds, store_links_follow_the_store_platform) {
    engine::settings().set_override("store_android_app_link", "https://play.example/app");
    engine::settings().set_override("publisher_android_page", "https://play.example/dev");
    engine::settings().set_override("store_amazon_app_link", "https://amazon.example/app");
    engine::settings().set_override("publisher_amazon_page", "https://amazon.example/dev");
    // This link belongs to the links type and not to an instance, so a value left by an earlier
    // scene would carry over. It is cleared so that the Amazon load can be seen to leave it alone:
    // publisher_page() still gives the Android page, and the Android load is what fills it.
    game::links::more_games_link1.clear();
    load(R"({"objects": [{"name": "Links", "components": [{"type": "links", "plate_form": "amazon"}]}]})");
    step();
    EXPECT_EQ(game::links::rate_us_link, "https://amazon.example/app");
    EXPECT_EQ(game::links::more_games_link, "https://amazon.example/dev");
    EXPECT_EQ(game::links::publisher_page(), "https://play.example/dev");  // Amazon leaves it as it started
    load(R"({"objects": [{"name": "Links", "components": [{"type": "links", "plate_form": "android"}]}]})");
    step();
    EXPECT_EQ(game::links::rate_us_link, "https://play.example/app");
    EXPECT_EQ(game::links::more_games_link, "https://play.example/dev");
    EXPECT_EQ(game::links::more_games_link1, "https://play.example/dev");
}

}  // namespace
