// The headless game against a catalogue served on the loopback address: what it
// asks for, what it stores, and the analytics file it leaves beside the profile.
#include <gtest/gtest.h>

#include <fstream>

#include "catalogue.h"
#include "run_varnok.h"

namespace {

using test_support::LoopbackServer;

// Each test gets its own loopback server and a scratch directory named after the test. All plays
// within one test share that directory's profile.db and analytics.jsonl, so unlocks and counters
// carry over from one play to the next, and the order of the plays matters.
class AdsRun : public ::testing::Test {
protected:
    LoopbackServer server;
    std::filesystem::path dir = e2e::scratch("ads_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    AdsRun() {
        // Leftovers of an earlier run would bring in old progress and old analytics lines, which
        // the exact event lists below would not match.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        e2e::serve_catalogue(server);
    }

    // Runs the game once on the shared profile. script_actions is pasted straight after the start
    // press inside the JSON array, so it must be empty or begin with a comma. name keeps the
    // script and event files of several plays apart.
    e2e::Result play(int level, const std::string& script_actions, int frames, const std::string& name,
                     const std::string& extra = "") {
        auto script = dir / (name + ".json");
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before the game reads it.
        std::ofstream(script) << R"({"actions": [{"frame": 2, "press": "StartCanvas/StartPanel/StartButton"})"
                              << script_actions << "]}";
        auto events = dir / (name + ".jsonl");
        std::string args = "--headless --scene 1 --level " + std::to_string(level) + " --frames " + std::to_string(frames);
        args += " --seed 7 --profile " + (dir / "profile.db").string() + " --events " + events.string();
        args += " --script " + script.string() + e2e::catalogue_args(server);
        // extra goes last because callers use it to override what is already set: a second --seed,
        // or network_reachable=false after the catalogue's true.
        args += " " + extra;
        return e2e::run(args, events.string());
    }
    // Reads one JSON object per line, in the order written, across all plays so far. A missing
    // file gives an empty list; a malformed line throws and fails the test.
    std::vector<nlohmann::json> analytics_file() const {
        std::vector<nlohmann::json> out;
        std::ifstream f(dir / "analytics.jsonl");
        std::string line;
        while (std::getline(f, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The value is returned as JSON text, so a string keeps its quotes: France comes back as
    // "France" with them. Empty means the run logged no write of that key.
    static std::string last_pref(const e2e::Result& r, const std::string& key) {
        std::string v;
        for (auto& e : r.events)
            if (e.value("kind", "") == "pref" && e.value("key", "") == key) v = e["value"].dump();
        return v;
    }
};

const std::string kLose = R"(, {"frame": 40, "send": "player_dead", "tag": "ingamegui"})";

TEST_F(AdsRun, levels_played_and_lost_leave_their_events_in_the_analytics_file) {
    struct Play {
        int level;
        const char* name;
    };
    // Level 2 is lost twice so that its fail count goes 1, 2 while its start is reported once.
    // Replaying level 1 adds no second start, and losing level 6 adds only the third ad count,
    // with neither a start nor a fail count.
    const Play plays[] = {{1, "first"}, {2, "lose_2a"}, {2, "lose_2b"}, {1, "replay_1"}, {6, "lose_6"}};
    for (auto& p : plays) {
        auto r = play(p.level, p.level == 1 ? "" : kLose, 200, p.name);
        ASSERT_EQ(r.exit_code, 0) << r.output;
        for (auto& e : r.events)
            if (e.value("kind", "") == "log") {
                EXPECT_FALSE(e.value("error", false)) << p.name << ": " << e.dump();
            }
        EXPECT_EQ(last_pref(r, "which_country"), "\"France\"") << p.name;
    }
    std::vector<std::pair<std::string, std::string>> got;
    // Params are compared as compact dumped text, so the expected strings must have no spaces.
    for (auto& e : analytics_file()) got.emplace_back(e["event"], e["params"].dump());
    // Each level end asks for an interstitial; the "unity" network's one is counted.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"vargam_Level_Start", R"({"level_number":1})"},
        {"vargam_Level_Start", R"({"level_number":2})"},
        {"vargam_For_Unity", R"({"_Ad_count":1})"},
        {"vargam_Level_no_2", R"({"_Fail_count_is":1})"},
        {"vargam_For_Unity", R"({"_Ad_count":2})"},
        {"vargam_Level_no_2", R"({"_Fail_count_is":2})"},
        {"vargam_For_Unity", R"({"_Ad_count":3})"},
    };
    EXPECT_EQ(got, expected);
}

// Level 5 won the way the vehicles-win run wins it: rifle, a rocket on the
// helicopter, an air strike, the rifle again.
const std::string kWinLevel5 = R"(,
    {"frame": 20, "aim_tag": "enemy_soldier"}, {"frame": 40, "hold": "HudCanvas/FireButton"},
    {"frame": 1300, "release": "HudCanvas/FireButton"}, {"frame": 1302, "press": "HudCanvas/SwitchButton"},
    {"frame": 1304, "aim_at": "helicopter"}, {"frame": 1400, "hold": "HudCanvas/FireButton"},
    {"frame": 1700, "release": "HudCanvas/FireButton"}, {"frame": 1702, "press": "HudCanvas/Items/AirStrikeButton"},
    {"frame": 1710, "press": "HudCanvas/SwitchButton"}, {"frame": 1712, "aim_tag": "enemy_soldier"},
    {"frame": 1760, "hold": "HudCanvas/FireButton"}, {"frame": 1850, "every": 120, "aim_tag": "enemy_soldier"})";

TEST_F(AdsRun, a_won_level_beyond_the_unlocked_ones_reports_its_completion) {
    // Offline, with a seed under which this script wins level 5.
    auto r = play(5, kWinLevel5, 3200, "win_5", "--seed 5 --set network_reachable=false");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    bool won = false;
    for (auto& e : r.events)
        if (e.value("kind", "") == "level_end") won = e.value("won", false);
    // Stops here if the fight was lost, since the analytics would then differ for a reason
    // unrelated to reporting.
    ASSERT_TRUE(won) << r.output;
    std::vector<std::string> names;
    for (auto& e : analytics_file()) {
        names.push_back(e["event"]);
        if (e["event"] == "vargam_Level_Complete") {
            EXPECT_EQ(e["params"]["level_number"], 5);
        }
    }
    // Level 1 is the next whose start is reported, so level 5 sends no start.
    EXPECT_EQ(names, (std::vector<std::string>{"vargam_For_Unity", "vargam_Level_Complete"}));
}

TEST_F(AdsRun, the_start_up_requests_reach_the_server_and_offline_runs_play_on) {
    auto r = play(1, "", 90, "online");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The order the game starts them in; each reached the server.
    std::vector<std::string> started;
    for (auto& e : r.events)
        if (e.value("kind", "") == "web" && e.value("frame", -1) == 0) started.push_back(e.value("url", ""));
    const std::string b = server.base();
    // Must stop the test on a mismatch, because the indexing below relies on five entries.
    ASSERT_EQ(started.size(), 5u);
    EXPECT_EQ(started[0], b + "/geo/json/");
    EXPECT_EQ(started[1], b + "/g/com.varnok.sniper/links.html");
    EXPECT_EQ(started[2], b + "/g/inst/inst_links.html");
    EXPECT_EQ(started[3], b + "/g/inst/inst_links.html");
    // Only the folder is checked, as a prefix match at position 0.
    EXPECT_EQ(started[4].rfind(b + "/g/inst/", 0), 0u);
    auto paths = server.paths();
    // Cutting the base off leaves the path as the server records it, such as /geo/json/.
    for (auto& u : started) EXPECT_NE(std::find(paths.begin(), paths.end(), u.substr(b.size())), paths.end()) << u;

    // Forgets the online run's requests, so the empty check below speaks for the offline run
    // alone.
    server.clear_paths();
    auto off = play(1, kLose, 90, "offline", "--set network_reachable=false");
    ASSERT_EQ(off.exit_code, 0) << off.output;
    EXPECT_TRUE(server.paths().empty());
    EXPECT_EQ(last_pref(off, "which_country"), "\"Pakistan\"");
}

}  // namespace
