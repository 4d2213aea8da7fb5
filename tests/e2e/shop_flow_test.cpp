// A returning player's session on the real content, by presses and the touch
// look only: boot, the main menu's store (kits and armour for coins), the level
// grid, an upgrade on the weapon card, level 2 fought and won, the result
// panel, next, and level 3 open in the grid and started. Once with the
// catalogue server answering on the loopback address, once offline; the game
// must come out the same.
#include <gtest/gtest.h>

#include <fstream>

#include "catalogue.h"
#include "engine/platform/prefs.h"
#include "run_varnok.h"

namespace {

const std::string kGrid = "MenuCanvas/LevelSelection/Grid/View/Content/";
const std::string kCoins = "MenuCanvas/Header/Coins";
const std::string kKits = "MenuCanvas/Header/Medic";
const std::string kResultCoins = "PanelCanvas/LevelSuccessPanel/Box/Coins/Value";
const std::string kStart = "StartCanvas/StartPanel/StartButton";

// Frames of the boot's bar; the menu is up after it.
std::string session_script() {
    return R"({"actions": [
        {"frame": 310, "read": ")" + kCoins + R"("},
        {"frame": 312, "press": "MenuCanvas/MainPanel/StoreButton2"},
        {"frame": 314, "press": "MenuCanvas/Store/Tab0"},
        {"frame": 316, "press": "MenuCanvas/Store/Page0/Offer1"},
        {"frame": 318, "press": "MenuCanvas/Store/Tab2"},
        {"frame": 320, "press": "MenuCanvas/Store/Page2/Offer0"},
        {"frame": 322, "read": ")" + kCoins + R"("}, {"frame": 322, "read": ")" + kKits + R"("},
        {"frame": 324, "press": "MenuCanvas/Store/Back"},
        {"frame": 326, "press": "MenuCanvas/MainPanel/Play"},
        {"frame": 330, "press": ")" + kGrid + R"(Level_2/Open"},
        {"frame": 332, "press": "MenuCanvas/Weapon_Selection/Cards/Gun_1/Owned/Stats/zoom/Upgrade"},
        {"frame": 334, "read": ")" + kCoins + R"("},
        {"frame": 336, "press": "MenuCanvas/Weapon_Selection/PlayButton"},
        {"frame": 400, "press": ")" + kStart + R"("},
        {"frame": 402, "every": 30, "aim_tag": "enemy_soldier"},
        {"frame": 420, "hold": "HudCanvas/FireButton"},
        {"frame": 600, "every": 30, "read": ")" + kResultCoins + R"("},
        {"frame": 600, "when": {"shown": "PanelCanvas/LevelSuccessPanel"}, "read": ")" + kResultCoins + R"("},
        {"frame": 601, "every": 30, "press": "PanelCanvas/LevelSuccessPanel/Box/NextButton"},
        {"frame": 610, "every": 30, "read": ")" + kCoins + R"("},
        {"frame": 610, "every": 30, "read": ")" + kGrid + R"(Level_3/Open"},
        {"frame": 615, "every": 30, "press": ")" + kGrid + R"(Level_3/Open"},
        {"frame": 620, "every": 30, "press": "MenuCanvas/Weapon_Selection/PlayButton"},
        {"frame": 625, "every": 30, "read": ")" + kStart + R"("}]})";
}

struct Session {
    e2e::Result run;
    std::unique_ptr<engine::PrefStore> profile;  // as the run left it

    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (auto& e : run.events)
            if (e.value("kind", "") == "scene") out.push_back(e.value("name", ""));
        return out;
    }
    // What was on screen at a path, in order: the text when it was shown ("" for none).
    std::vector<std::string> seen(const std::string& path) const {
        std::vector<std::string> out;
        for (auto& e : run.events)
            if (e.value("kind", "") == "read" && e.value("path", "") == path && e.value("shown", false))
                out.push_back(e["text"].is_string() ? e["text"].get<std::string>() : "");
        return out;
    }
    // The same while the scene loaded `scene_index`-th (0 = boot) was on.
    std::vector<std::string> seen_in(const std::string& path, int scene_index) const {
        std::vector<std::string> out;
        int scene = -1;
        for (auto& e : run.events) {
            if (e.value("kind", "") == "scene") ++scene;
            if (scene == scene_index && e.value("kind", "") == "read" && e.value("path", "") == path &&
                e.value("shown", false))
                out.push_back(e["text"].is_string() ? e["text"].get<std::string>() : "");
        }
        return out;
    }
    std::vector<nlohmann::json> of_kind(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (auto& e : run.events)
            if (e.value("kind", "") == kind) out.push_back(e);
        return out;
    }
};

class ShopFlow : public ::testing::Test {
protected:
    test_support::LoopbackServer server;

    Session play(const std::string& name, const std::string& network) {
        auto profile = e2e::scratch("shop_flow_" + name + ".db");
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(profile.string() + end);
        {
            // A player back for more: level 2 open, the tutorial and the language done, coins saved up.
            auto prefs = engine::open_pref_store(profile);
            prefs->set_int("total_coins", 500);
            prefs->set_int("levels_unlocked", 2);
            prefs->set_int("tut", 3);
            prefs->set_int("language_selected", 1);
            prefs->flush();
        }
        auto script = e2e::scratch("shop_flow_" + name + ".json");
        std::ofstream(script) << session_script();
        auto events = e2e::scratch("shop_flow_" + name + ".jsonl");
        Session s;
        // The network has no interstitial to show: the timed presses never land on
        // a full-screen ad (the ads runs close those as a player does).
        s.run = e2e::run("--headless --frames 5400 --seed 3 --profile " + profile.string() + " --events " +
                             events.string() + " --script " + script.string() +
                             " --set ads_interstitial_outcome=failed" + network,
                         events.string());
        s.profile = engine::open_pref_store(profile);
        return s;
    }

    static void expect_the_session(const Session& s) {
        ASSERT_EQ(s.run.exit_code, 0) << s.run.output;
        EXPECT_EQ(s.scenes(), (std::vector<std::string>{"boot", "main_menu", "1", "main_menu", "1"}));
        for (auto& e : s.of_kind("log")) {
            EXPECT_FALSE(e.value("error", false)) << e.dump();
            // The presses timed once each found their buttons on screen.
            for (const char* once : {"StoreButton2", "Store/Tab", "Store/Page", "Store/Back", "MainPanel/Play", "Level_2",
                                     "Stats/zoom"})
                EXPECT_EQ(e.value("text", "").find(once), std::string::npos) << e.dump();
        }
        // The store and the card: kits and armour, then a zoom level, each paid from what the header showed.
        std::vector<std::pair<std::string, int>> bought;
        for (auto& e : s.of_kind("coins_spent")) bought.emplace_back(e.value("key", ""), e.value("price", 0));
        EXPECT_EQ(bought, (std::vector<std::pair<std::string, int>>{
                              {"medic_pack_count", 100}, {"armour_selected", 200}, {"weapon_1_zoom", 120}}));
        EXPECT_EQ(s.seen(kCoins).at(0), "500");
        EXPECT_EQ(s.seen(kCoins).at(1), "200") << "kits and armour paid";
        EXPECT_EQ(s.seen(kKits).at(0), "6") << "three kits on top of the first-run three";
        EXPECT_EQ(s.seen(kCoins).at(2), "80") << "the zoom level paid";

        // Level 2 won with the armour on, its coins on the result panel and in the header after next.
        const auto ends = s.of_kind("level_end");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].value("level", 0), 2);
        ASSERT_TRUE(ends[0].value("won", false)) << s.run.output;
        const auto credits = s.of_kind("coins");
        ASSERT_EQ(credits.size(), 1u);
        const int earned = credits[0].value("credited", 0);
        EXPECT_GT(earned, 0);
        const auto result = s.seen_in(kResultCoins, 2);
        ASSERT_FALSE(result.empty()) << "the result panel was up";
        EXPECT_EQ(result.back(), std::to_string(earned));
        const auto header = s.seen_in(kCoins, 3);
        ASSERT_FALSE(header.empty());
        EXPECT_EQ(header.back(), std::to_string(80 + earned));
        EXPECT_FALSE(s.seen_in(kGrid + "Level_3/Open", 3).empty()) << "level 3 is open in the grid";

        // No interstitial came over the panels these presses were meant for.
        for (auto& e : s.of_kind("ad")) {
            EXPECT_NE(e.value("outcome", ""), "shown") << e.dump();
        }
        // Next led to level 3's start panel.
        int level_3_placed = 0;
        for (auto& e : s.of_kind("spawn"))
            if (e.value("template", "") == "level_03") ++level_3_placed;
        EXPECT_EQ(level_3_placed, 1);
        EXPECT_FALSE(s.seen_in(kStart, 4).empty()) << "level 3 waits at its start panel";

        // The profile holds what was bought and won; the armour went into level 2.
        EXPECT_EQ(s.profile->get_int("total_coins"), 80 + earned);
        EXPECT_EQ(s.profile->get_int("levels_unlocked"), 3);
        EXPECT_EQ(s.profile->get_int("weapon_1_zoom"), 2);
        EXPECT_EQ(s.profile->get_int("medic_pack_count"), 6);
        EXPECT_EQ(s.profile->get_int("armour_equipped"), 1);
        EXPECT_EQ(s.profile->get_int("armour_selected"), -1) << "worn in level 2";
    }
};

TEST_F(ShopFlow, online_boot_store_card_level_result_and_next_with_the_catalogue_answering) {
    e2e::serve_catalogue(server);
    auto s = play("online", e2e::catalogue_args(server));
    expect_the_session(s);
    EXPECT_EQ(s.profile->get_string("which_country"), "France");
    const auto asked = server.paths();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/g/inst/inst_links.html"), asked.end());
}

TEST_F(ShopFlow, offline_the_same_session_plays_the_same) {
    auto s = play("offline", " --set network_reachable=false");
    expect_the_session(s);
    EXPECT_TRUE(server.paths().empty());
    EXPECT_EQ(s.profile->get_string("which_country"), "Pakistan") << "no geo-IP answer: the default country";
}

}  // namespace
