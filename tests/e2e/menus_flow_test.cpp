// A player's first session on the real content: boot, the first-run language
// prompt (testing builds), the level grid, the weapon cards and the loading
// screen into level 1 with its tutorial; the level won; next back to the grid,
// where level 2 is open and plays. A second run on the same profile opens on the
// main panel.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "run_varnok.h"

namespace {

const char* const kGrid = "MenuCanvas/LevelSelection/Grid/View/Content/";
const char* const kLanguages = "MenuCanvas/Languages";

// Offline, the boot stores the fallback country, which a release build does not
// ask for the language on a first run; testing builds ignore the country and ask.
// The runs are kept offline so that holds on a machine with a connection too.
bool first_run_asks_language() { return engine::is_debug_build(); }
const char* const kOffline = " --set network_reachable=false";

std::string first_session_script(bool asks_language) {
    std::string g = kGrid;
    std::string l = kLanguages;
    std::string pick = asks_language ? R"({"frame": 305, "press": ")" + l + R"(/List/Lang1"},)" : "";
    return R"({"actions": [
        {"frame": 305, "read": ")" + l + R"("}, )" + pick + R"(
        {"frame": 307, "press": "MenuCanvas/MainPanel/Play"},
        {"frame": 309, "press": ")" + g + R"(Level_1/Open"},
        {"frame": 311, "press": "MenuCanvas/Weapon_Selection/PlayButton"},
        {"frame": 345, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 400, "every": 20, "send": "damage_is", "tag": "enemy_soldier", "value": 100000.0},
        {"frame": 400, "every": 20, "send": "damage_is", "tag": "Enemy", "value": 100000},
        {"frame": 560, "press": "PanelCanvas/LevelSuccessPanel/Box/NextButton"},
        {"frame": 620, "press": ")" + g + R"(Level_2/Open"},
        {"frame": 622, "press": "MenuCanvas/Weapon_Selection/PlayButton"}]})";
}

// The values written to a profile key in a run, in order, as text.
std::vector<std::string> prefs(const e2e::Result& r, const std::string& key) {
    std::vector<std::string> out;
    for (auto& e : r.events)
        if (e.value("kind", "") == "pref" && e.value("key", "") == key) out.push_back(e["value"].dump());
    return out;
}

std::string last_pref(const e2e::Result& r, const std::string& key) {
    auto v = prefs(r, key);
    return v.empty() ? "" : v.back();
}

std::vector<std::string> scenes(const e2e::Result& r) {
    std::vector<std::string> out;
    for (auto& e : r.events)
        if (e.value("kind", "") == "scene") out.push_back(e.value("name", ""));
    return out;
}

bool logged(const e2e::Result& r, const std::string& part) {
    for (auto& e : r.events)
        if (e.value("kind", "") == "log" && e.value("text", "").find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(MenusFlow, boot_menu_tutorial_level_win_next_and_a_second_run_without_first_run_prompts) {
    auto profile = e2e::scratch("menus_flow.db");
    std::filesystem::remove(profile);
    auto script = e2e::scratch("menus_flow.json");
    const bool asks_language = first_run_asks_language();
    std::ofstream(script) << first_session_script(asks_language);
    auto events = e2e::scratch("menus_flow.jsonl");
    auto r = e2e::run("--headless --frames 660 --seed 3 --profile " + profile.string() + " --events " +
                          events.string() + " --script " + script.string() + kOffline,
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(scenes(r), (std::vector<std::string>{"boot", "main_menu", "1", "main_menu", "1"}));
    EXPECT_FALSE(logged(r, "cannot be pressed")) << "every button pressed was on screen";
    EXPECT_FALSE(logged(r, "no active object")) << "every button pressed was on screen";
    int coins_credited = 0, level1_won = 0, tutorial_started = 0, level2_placed = 0, language_picks = 0;
    std::vector<bool> prompt_shown;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "read" && e.value("path", "") == kLanguages) prompt_shown.push_back(e.value("shown", false));
        if (kind == "message" && e.value("name", "") == "language_has_been_changed") ++language_picks;
        if (kind == "log") {
            EXPECT_FALSE(e.value("error", false)) << e.dump();
        }
        if (kind == "coins") coins_credited += e.value("credited", 0);
        if (kind == "level_end" && e.value("level", 0) == 1 && e.value("won", false)) ++level1_won;
        if (kind == "message" && e.value("name", "") == "camera_move_tut") ++tutorial_started;
        if (kind == "spawn" && e.value("template", "") == "level_02") ++level2_placed;
    }
    EXPECT_EQ(prompt_shown, std::vector<bool>{asks_language}) << "the language prompt on the first main menu";
    EXPECT_EQ(language_picks, asks_language ? 1 : 0) << "the pick reaches the language manager";
    EXPECT_EQ(tutorial_started, 1) << "level 1 of a new profile is the tutorial";
    EXPECT_EQ(level1_won, 1);
    EXPECT_EQ(level2_placed, 1) << "the grid's level 2 button was open and led into level 2";
    EXPECT_GT(coins_credited, 0);
    EXPECT_EQ(last_pref(r, "levels_unlocked"), "2");
    EXPECT_EQ(last_pref(r, "tut"), "1") << "the tutorial's first step is saved";
    // The boot's first-run coins (a debug build starts rich), then the level's on top.
    auto coins = prefs(r, "total_coins");
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(std::stoll(coins.back()), std::stoll(coins.front()) + coins_credited);

    // The same profile again: no language prompt, the main panel takes the press.
    std::ofstream(script) << R"({"actions": [
        {"frame": 305, "press": "MenuCanvas/Languages/List/Lang1"},
        {"frame": 307, "press": "MenuCanvas/MainPanel/Play"},
        {"frame": 309, "press": ")" + std::string(kGrid) + R"(Level_2/Open"}]})";
    auto again = e2e::run("--headless --frames 320 --seed 3 --profile " + profile.string() + " --events " +
                              events.string() + " --script " + script.string() + kOffline,
                          events.string());
    ASSERT_EQ(again.exit_code, 0) << again.output;
    EXPECT_TRUE(logged(again, "button 'MenuCanvas/Languages/List/Lang1' cannot be pressed"))
        << "the language panel is not shown a second time";
    EXPECT_FALSE(logged(again, "MainPanel/Play")) << "the main panel is open";
    EXPECT_FALSE(logged(again, "Level_2")) << "level 2 stays open";
    EXPECT_EQ(last_pref(again, "total_coins"), "") << "nothing rewrites the coins on a second boot";
    EXPECT_EQ(last_pref(again, "levels_unlocked"), "");
}
