// The kit in the gameplay rig: in the levels that play it, the HUD's weapon switch
// hands FIRE to the kit's seeker launcher or back to the gun's rifle, and the other
// family stays silent; elsewhere the gun's own launcher answers.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_varnok.h"

namespace {

// Frames of the presses with the launcher in hand, then of the one with the rifle.
const std::vector<int> kLauncherPresses = {100, 160, 220, 280, 340};
constexpr int kRiflePress = 420;

struct Press {
    int gun_rockets = 0, gun_rifle = 0, kit_missiles = 0;
};

}  // namespace

TEST(KitRig, one_weapon_family_answers_each_fire_press_and_the_kit_spends_the_allowance_the_hud_shows) {
    struct Case {
        int level;
        bool kit;
    };
    for (auto c : {Case{9, true}, Case{5, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        nlohmann::json a = nlohmann::json::array();
        a.push_back({{"frame", 2}, {"press", "StartCanvas/StartPanel/StartButton"}});
        a.push_back({{"frame", 40}, {"press", e2e::kSwitchButton}});
        auto press = [&](int f) {
            a.push_back({{"frame", f}, {"hold", e2e::kFireButton}});
            a.push_back({{"frame", f + 1}, {"release", e2e::kFireButton}});
        };
        for (int f : kLauncherPresses) press(f);
        a.push_back({{"frame", kRiflePress - 20}, {"press", e2e::kSwitchButton}});
        press(kRiflePress);
        const std::string tag = "kit_rig_" + std::to_string(c.level);
        auto script = e2e::scratch(tag + ".json");
        std::ofstream(script) << nlohmann::json{{"actions", a}}.dump();
        auto events = e2e::scratch(tag + ".jsonl");
        auto r = e2e::run("--headless --scene 1 --level " + std::to_string(c.level) + " --frames 460 --seed 1 --profile " +
                              e2e::scratch(tag + ".db").string() + " --events " + events.string() + " --script " +
                              script.string(),
                          events.string());
        ASSERT_EQ(r.exit_code, 0) << r.output;

        std::map<long long, Press> by_frame;
        std::vector<int> hud_rockets;
        e2e::each_event(r, [&](const nlohmann::json& e, const std::string& kind, long long frame) {
            if (kind == "shot") {
                (e.value("weapon", "") == "rocket_launcher" ? by_frame[frame].gun_rockets : by_frame[frame].gun_rifle)++;
            } else if (kind == "spawn" && e.value("template", "") == "kit_seeker") {
                by_frame[frame].kit_missiles++;
            } else if (kind == "message" && e.value("name", "") == "update_rocket_count_left") {
                hud_rockets.push_back(std::stoi(e.value("value", "0")));
            }
        });
        // Nothing fires but on a press.
        std::set<long long> pressed(kLauncherPresses.begin(), kLauncherPresses.end());
        pressed.insert(kRiflePress);
        for (auto& [frame, p] : by_frame) EXPECT_TRUE(pressed.count(frame)) << "a shot at frame " << frame;

        const Press rifle = by_frame[kRiflePress];
        EXPECT_EQ(rifle.gun_rifle, 1) << "the rifle answers with the rifle in hand";
        EXPECT_EQ(rifle.gun_rockets + rifle.kit_missiles, 0);
        if (c.kit) {
            // The kit's allowance is the level's, shown by the HUD from the start and
            // after each missile, until it is spent; then a press does nothing.
            ASSERT_FALSE(hud_rockets.empty());
            const int allowance = hud_rockets.front();
            ASSERT_GE(allowance, 1);
            ASSERT_LT(allowance, static_cast<int>(kLauncherPresses.size()));
            for (std::size_t i = 0; i < kLauncherPresses.size(); ++i) {
                const Press p = by_frame[kLauncherPresses[i]];
                EXPECT_EQ(p.gun_rockets + p.gun_rifle, 0) << "press " << i;
                EXPECT_EQ(p.kit_missiles, static_cast<int>(i) < allowance ? 1 : 0) << "press " << i;
            }
            std::vector<int> countdown;
            for (int n = allowance; n >= 0; --n) countdown.push_back(n);
            EXPECT_EQ(hud_rockets, countdown);
        } else {
            for (std::size_t i = 0; i < kLauncherPresses.size(); ++i) {
                const Press p = by_frame[kLauncherPresses[i]];
                EXPECT_EQ(p.gun_rockets, 1) << "press " << i;
                EXPECT_EQ(p.kit_missiles + p.gun_rifle, 0) << "press " << i;
            }
        }
    }
}
