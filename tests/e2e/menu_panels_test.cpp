// The menus' panels on the real content, by presses: the store's play in the main
// menu and in a level, the exit question, the music switch, and the more-games
// panel against a loopback catalogue (and hidden offline).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "run_varnok.h"

// Named, not anonymous: the test files of a program share one unity batch.
namespace menu_panels {

using nlohmann::json;

const char* const kNoNetwork = " --set network_reachable=false";
// Frames of the boot's bar; the main menu is up after it (a release build's
// offline first run asks no language; a testing build asks, and the pick is made).
constexpr int kMenuUp = 305;
const std::string kFirstLanguage = "MenuCanvas/Languages/List/Lang1";
const std::string kLevelGrid = "MenuCanvas/LevelSelection/Grid/View/Content/";

struct Run {
    e2e::Result result;
    std::unique_ptr<engine::PrefStore> profile;  // as the run left it

    // The "read" events of a path: (frame, shown, text).
    struct Read {
        long long frame;
        bool shown;
        std::string text;
        double time;
    };
    std::vector<Read> reads(const std::string& path) const {
        std::vector<Read> out;
        for (auto& e : result.events)
            if (e.value("kind", "") == "read" && e.value("path", "") == path)
                out.push_back({e.value("frame", 0LL), e.value("shown", false),
                               e["text"].is_string() ? e["text"].get<std::string>() : "", e.value("time", 0.0)});
        return out;
    }
    std::vector<json> of_kind(const std::string& kind) const {
        std::vector<json> out;
        for (auto& e : result.events)
            if (e.value("kind", "") == kind) out.push_back(e);
        return out;
    }
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (auto& e : of_kind("scene")) out.push_back(e.value("name", ""));
        return out;
    }
    std::vector<json> prefs(const std::string& key) const {
        std::vector<json> out;
        for (auto& e : of_kind("pref"))
            if (e.value("key", "") == key) out.push_back(e["value"]);
        return out;
    }
    bool logged(const std::string& part) const {
        for (auto& e : of_kind("log"))
            if (e.value("text", "").find(part) != std::string::npos) return true;
        return false;
    }
};

// Runs the game with the actions on a profile made of `ints` (none: a fresh one).
Run play(const std::string& name, json actions, const std::string& args,
         const std::vector<std::pair<std::string, int>>& ints = {}) {
    auto profile = e2e::scratch(name + ".db");
    std::filesystem::remove(profile);
    if (!ints.empty()) {
        auto p = engine::open_pref_store(profile);
        for (auto& [k, v] : ints) p->set_int(k, v);
        p->flush();
    }
    auto script = e2e::scratch(name + ".json");
    std::ofstream(script) << json{{"actions", actions}}.dump();
    auto events = e2e::scratch(name + ".jsonl");
    Run r;
    r.result = e2e::run(args + " --seed 1 --profile " + profile.string() + " --events " + events.string() +
                            " --script " + script.string(),
                        events.string());
    r.profile = engine::open_pref_store(profile);
    return r;
}

json press(long long frame, const std::string& path) { return {{"frame", frame}, {"press", path}}; }
json read(long long frame, const std::string& path) { return {{"frame", frame}, {"read", path}}; }

// The menu up and, where the first run asks, the language picked: online the
// country allows the prompt; offline the boot stores the fallback country, which
// only testing builds ignore.
json menu_actions(bool online = false) {
    json a = json::array();
    if (online || engine::is_debug_build()) a.push_back({{"frame", kMenuUp}, {"press", kFirstLanguage}});
    return a;
}

void expect_every_press_landed(const Run& r) {
    EXPECT_FALSE(r.logged("cannot be pressed")) << "every button pressed was on screen";
    EXPECT_FALSE(r.logged("no active object")) << "every button pressed was on screen";
}

}  // namespace menu_panels

// From the main panel's STORE, play goes back to the main panel (no level without
// a level chosen); from the weapon cards' STORE it goes on into the level with the
// rifle on show there, and no rifle number 0 is ever handed over.
TEST(MenuPanels, store_play_goes_back_to_the_main_panel_and_from_the_weapon_cards_into_the_level_with_that_rifle) {
    using namespace menu_panels;
    json a = menu_actions();
    a.push_back(press(kMenuUp + 3, "MenuCanvas/MainPanel/StoreButton2"));
    a.push_back(press(kMenuUp + 7, "MenuCanvas/Store/Play"));
    a.push_back(read(kMenuUp + 9, "MenuCanvas/MainPanel"));
    a.push_back(read(kMenuUp + 9, "MenuCanvas/Store"));
    a.push_back(press(kMenuUp + 11, "MenuCanvas/MainPanel/Play"));
    a.push_back(press(kMenuUp + 13, kLevelGrid + "Level_1/Open"));
    // The previous arrow from the first rifle wraps to the last, which every profile owns.
    a.push_back(press(kMenuUp + 15, "MenuCanvas/Weapon_Selection/Prev"));
    a.push_back(press(kMenuUp + 17, "MenuCanvas/Weapon_Selection/NextButton"));
    a.push_back(press(kMenuUp + 19, "MenuCanvas/Store/Play"));
    auto r = play("store_play", a, "--headless --frames 380" + std::string(kNoNetwork));
    ASSERT_EQ(r.result.exit_code, 0) << r.result.output;
    expect_every_press_landed(r);
    auto main_panel = r.reads("MenuCanvas/MainPanel"), store = r.reads("MenuCanvas/Store");
    ASSERT_EQ(main_panel.size(), 1u);
    EXPECT_TRUE(main_panel[0].shown) << "the main panel is where the store was opened";
    ASSERT_EQ(store.size(), 1u);
    EXPECT_FALSE(store[0].shown);
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"boot", "main_menu", "1"}));
    for (auto& v : r.prefs("weapon_sel_1")) EXPECT_NE(v, 0) << "no rifle number 0 is handed over";
    EXPECT_EQ(r.profile->get_int("weapon_sel_1", -1), 5);
    auto switches = r.of_kind("weapon_switch");
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.front().value("weapon", ""), "rifle_5") << "the level starts with the rifle on show";
}

// In a level the store opened from an empty medic button sells kits with the
// coins and counts in sight; its play goes back to the fight (game time runs
// again, the kits are on the HUD and one heals); after a lost level, the fail
// panel's store leads back to the fail panel, whose restart works.
TEST(MenuPanels, level_store_play_goes_back_to_the_fight_and_after_the_end_to_the_fail_panel) {
    using namespace menu_panels;
    const std::string store = "StoreCanvas/Store/";
    const std::string kits = "HudCanvas/Items/MedicKitButton/Count";
    json a = json::array();
    a.push_back(press(2, "StartCanvas/StartPanel/StartButton"));
    a.push_back(press(20, "HudCanvas/Items/MedicKitButton"));
    a.push_back(read(22, store + "Holdings/Coins/Value"));
    a.push_back(read(22, store + "Holdings/Medic/Value"));
    a.push_back(press(24, store + "Tab0"));
    a.push_back(press(26, store + "Page0/Offer1"));
    a.push_back(read(28, store + "Holdings/Coins/Value"));
    a.push_back(read(28, store + "Holdings/Medic/Value"));
    a.push_back(press(30, store + "Play"));
    a.push_back(read(32, kits));
    a.push_back(read(60, kits));
    // Hurt, then healed by one of the kits just bought.
    a.push_back({{"frame", 62}, {"send", "make_damage"}, {"tag", "Player"}, {"value", 50.0}});
    a.push_back(press(64, "HudCanvas/Items/MedicKitButton"));
    a.push_back(read(66, kits));
    // The level lost; the fail panel's store and its play.
    a.push_back({{"frame", 70}, {"send", "make_damage"}, {"tag", "Player"}, {"value", 1000.0}});
    a.push_back(press(140, "PanelCanvas/LevelFailPanel/Box/StoreButton"));
    a.push_back(press(142, store + "Play"));
    a.push_back(read(144, "PanelCanvas/LevelFailPanel"));
    a.push_back(press(146, "PanelCanvas/LevelFailPanel/Box/RestartButton"));
    auto r = play("level_store", a, "--headless --scene 1 --level 3 --frames 180" + std::string(kNoNetwork),
                  {{"total_coins", 500}, {"medic_pack_count", 0}, {"armour_selected", -1}});
    ASSERT_EQ(r.result.exit_code, 0) << r.result.output;
    expect_every_press_landed(r);
    auto coins = r.reads(store + "Holdings/Coins/Value"), medic = r.reads(store + "Holdings/Medic/Value");
    ASSERT_EQ(coins.size(), 2u);
    ASSERT_EQ(medic.size(), 2u);
    EXPECT_EQ(coins[0].text, "500");
    EXPECT_EQ(medic[0].text, "0");
    EXPECT_EQ(coins[1].text, "400") << "the 3-kit pack costs 100";
    EXPECT_EQ(medic[1].text, "3");
    auto hud = r.reads(kits);
    ASSERT_EQ(hud.size(), 3u);
    for (auto& k : hud) EXPECT_TRUE(k.shown) << "the playing HUD is back at frame " << k.frame;
    EXPECT_EQ(hud[0].text, "3");
    EXPECT_GT(hud[1].time, hud[0].time + 0.4) << "game time runs again after the store's play";
    EXPECT_EQ(hud[2].text, "2") << "a bought kit heals";
    auto used = r.of_kind("item_used");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].value("left", -1), 2);
    auto fail = r.reads("PanelCanvas/LevelFailPanel");
    ASSERT_EQ(fail.size(), 1u);
    EXPECT_TRUE(fail[0].shown) << "the store's play after the end leads back to the fail panel";
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"1", "1"})) << "and its restart works";
}

// EXIT on a profile never asked shows the want-to-rate question; NO stores the
// answer and quits.
TEST(MenuPanels, exit_on_a_fresh_profile_asks_the_want_to_rate_question_and_no_quits) {
    using namespace menu_panels;
    json a = menu_actions();
    a.push_back(press(kMenuUp + 3, "MenuCanvas/MainPanel/Exit"));
    a.push_back(read(kMenuUp + 7, "MenuCanvas/WantToRate"));
    a.push_back(read(kMenuUp + 7, "MenuCanvas/RatePanel"));
    a.push_back(press(kMenuUp + 9, "MenuCanvas/WantToRate/Box/No"));
    auto r = play("exit_rate", a, "--headless --frames 400" + std::string(kNoNetwork));
    ASSERT_EQ(r.result.exit_code, 0) << r.result.output;
    expect_every_press_landed(r);
    auto want = r.reads("MenuCanvas/WantToRate"), rate = r.reads("MenuCanvas/RatePanel");
    ASSERT_EQ(want.size(), 1u);
    EXPECT_TRUE(want[0].shown);
    ASSERT_EQ(rate.size(), 1u);
    EXPECT_FALSE(rate[0].shown);
    EXPECT_EQ(r.profile->get_int("yes_no_rate_us", 9), 0);
    long long last = 0;
    for (auto& e : r.result.events) last = std::max(last, e.value("frame", 0LL));
    EXPECT_LT(last, 400) << "NO quits the game";
}

// The music switch shows the state it stores, both ways, and nothing is left
// without a receiver.
TEST(MenuPanels, music_switch_shows_its_new_state_in_its_label_and_the_profile) {
    using namespace menu_panels;
    const std::string label = "MenuCanvas/Settings/Music/Label";
    json a = menu_actions();
    a.push_back(press(kMenuUp + 3, "MenuCanvas/MainPanel/Settings"));
    a.push_back(press(kMenuUp + 7, "MenuCanvas/Settings/Music"));
    a.push_back(read(kMenuUp + 8, label));
    a.push_back(press(kMenuUp + 9, "MenuCanvas/Settings/Music"));
    a.push_back(read(kMenuUp + 10, label));
    auto r = play("music_switch", a, "--headless --frames 320" + std::string(kNoNetwork));
    ASSERT_EQ(r.result.exit_code, 0) << r.result.output;
    expect_every_press_landed(r);
    EXPECT_FALSE(r.logged("has no receiver"));
    auto reads = r.reads(label);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].text, "NO") << "muted";
    EXPECT_EQ(reads[1].text, "YES");
    EXPECT_EQ(r.prefs("Music"), (std::vector<json>{"yes", "no"}));
}

// The more-games panel opened from the main panel: the icon ads (there and on the
// main panel) name games of the loopback catalogue and top new games is there;
// offline they hide. The catalogue arrives in real time while a headless run's
// frames race ahead, and an icon ad copies what has arrived when it is shown and
// then draws any of the five slots every three seconds; so the main panel is shown
// again a while in, and the names are read over twenty draws: each is a catalogue
// game's or blank (a slot not arrived yet), and some are games'.
TEST(MenuPanels, more_games_panel_shows_the_catalogue_games_online_and_hides_the_house_ads_offline) {
    using namespace menu_panels;
    test_support::LoopbackServer server;
    e2e::serve_catalogue(server);
    const std::string panel = "MoreGamesCanvas/MoreGamesPanel/";
    const std::vector<std::string> names = {panel + "IconAd/Name", "MenuCanvas/MainPanel/IconAd/Name"};
    constexpr int kLater = 2000, kDraw = 180, kDraws = 20;
    constexpr int kClose = kLater + 40 + kDraw * kDraws;
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        json a = menu_actions(online);
        a.push_back(press(kLater, "MenuCanvas/MainPanel/Settings"));
        a.push_back(press(kLater + 2, "MenuCanvas/Settings/Back"));
        a.push_back(press(kLater + 4, "MenuCanvas/MainPanel/MoreGames"));
        // From when the main panel has slid back in (its icon ad comes near the end of the slide).
        for (auto& path : names) a.push_back({{"frame", kLater + 40}, {"every", kDraw}, {"read", path}});
        a.push_back(read(kLater + 40, panel + "TopNewGames"));
        a.push_back(press(kClose, panel + "CloseButton"));
        a.push_back(read(kClose + 2, "MoreGamesCanvas/MoreGamesPanel"));
        auto r = play(std::string("more_games_") + (online ? "on" : "off"), a,
                      "--headless --frames " + std::to_string(kClose + 4) +
                          (online ? e2e::catalogue_args(server) : std::string(kNoNetwork)));
        ASSERT_EQ(r.result.exit_code, 0) << r.result.output;
        expect_every_press_landed(r);
        for (auto& path : names) {
            auto reads = r.reads(path);
            ASSERT_GE(reads.size(), static_cast<std::size_t>(kDraws)) << path;
            int games = 0;
            for (auto& n : reads) {
                EXPECT_EQ(n.shown, online) << path;
                if (!online) continue;
                const bool game = n.text.size() == 6 && n.text.starts_with("Game ") && n.text[5] >= '1' && n.text[5] <= '5';
                EXPECT_TRUE(game || n.text.empty()) << path << " at frame " << n.frame << ": " << n.text;
                games += game;
            }
            if (online) {
                EXPECT_GT(games, 0) << path << " names a game of the catalogue";
            }
        }
        auto top = r.reads(panel + "TopNewGames");
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].shown, online);
        auto closed = r.reads("MoreGamesCanvas/MoreGamesPanel");
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_FALSE(closed[0].shown);
    }
}

// The in-level rate prompt by presses alone: every third win of a run puts it up
// (the run counts its wins); RATE opens the store's page, records the answer and
// takes the prompt away. The player plays level 2 (no vehicles) again by RESTART.
TEST(MenuPanels, the_third_win_of_a_run_asks_for_a_rating_and_rate_records_it) {
    using namespace menu_panels;
    const std::string restart = "PanelCanvas/LevelSuccessPanel/Box/RestartButton";
    const std::string rate = "PanelCanvas/RateUsPanel/RateButton";
    auto when_shown = [](const std::string& id, const std::string& after, const std::string& path, int delay) {
        json a = {{"id", id}, {"when", {{"shown", path}}}, {"delay", delay}, {"press", path}};
        if (!after.empty()) a["after"] = after;
        return a;
    };
    const std::string start = "StartCanvas/StartPanel/StartButton";
    json a = json::array();
    // The fight is not what this run is about: the field is cleared as a deadly player would.
    a.push_back({{"frame", 10}, {"every", 4}, {"destroy_tag", "enemy_soldier"}});
    a.push_back(when_shown("start1", "", start, 2));
    a.push_back(when_shown("again1", "start1", restart, 20));
    a.push_back({{"after", "again1"}, {"read", rate}});
    a.push_back(when_shown("start2", "again1", start, 2));
    a.push_back(when_shown("again2", "start2", restart, 20));
    a.push_back({{"after", "again2"}, {"read", rate}});
    a.push_back(when_shown("start3", "again2", start, 2));
    a.push_back(when_shown("rate", "start3", rate, 20));
    a.push_back({{"after", "rate"}, {"delay", 2}, {"read", "PanelCanvas/RateUsPanel"}});
    a.push_back({{"after", "rate"}, {"delay", 2}, {"read", "PanelCanvas/LevelSuccessPanel"}});
    auto r = play("rate_prompt", a, "--headless --scene 1 --level 2 --frames 900" + std::string(kNoNetwork));
    ASSERT_EQ(r.result.exit_code, 0) << r.result.output;
    expect_every_press_landed(r);
    std::vector<int> won;
    for (auto& e : r.of_kind("level_end"))
        if (e.value("won", false)) won.push_back(e.value("level", 0));
    EXPECT_EQ(won, (std::vector<int>{2, 2, 2})) << "three wins in one run";
    auto asked = r.reads(rate);
    ASSERT_EQ(asked.size(), 2u);
    for (auto& q : asked) EXPECT_FALSE(q.shown) << "no prompt after the first and second wins (frame " << q.frame << ")";
    auto urls = r.of_kind("url");
    ASSERT_EQ(urls.size(), 1u) << "RATE opened the store's page";
    EXPECT_NE(urls[0].value("url", "").find("details?id="), std::string::npos) << urls[0].dump();
    ASSERT_FALSE(r.prefs("rate_us_propmt").empty());
    EXPECT_EQ(r.prefs("rate_us_propmt").back(), 1);
    EXPECT_EQ(r.profile->get_int("rate_us_propmt", -1), 1);
    auto gone = r.reads("PanelCanvas/RateUsPanel"), panel = r.reads("PanelCanvas/LevelSuccessPanel");
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_FALSE(gone[0].shown) << "the prompt went with the answer";
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_TRUE(panel[0].shown) << "the result panel stays for the player's next step";
}
