// The shipped levels with the alarm raised at once: every soldier the level sends,
// wherever its firing or attack point lies, opens fire within 30 s of his alert
// (the layouts keep each attack point within 65 walked metres of its spawn point and
// every firing point within 125 of every spawn point; a soldier held short of his
// point by another standing there fires from where he stopped).
// The player is kept alive and the birds are taken away, so nothing ends the level;
// after 50 s the field is cleared once so a wave comes, alerted by the spawner.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/shared/level_count.h"
#include "run_varnok.h"

namespace {

constexpr long long kAlarmFrame = 60;
constexpr long long kClearFrame = 50 * 60;
constexpr long long kFireWithin = 30 * 60;
constexpr long long kFrames = kClearFrame + kFireWithin + 3 * 60;

struct Soldier {
    std::string name;
    long long alerted = 0;
    long long gone = kFrames;  // the frame the harness took him, or the run's end
    long long fired = -1;
};

class AlertedSoldiers : public ::testing::TestWithParam<int> {};

TEST_P(AlertedSoldiers, every_alerted_soldier_fires_within_thirty_seconds) {
    const int n = GetParam();
    nlohmann::json a = nlohmann::json::array();
    a.push_back({{"frame", 3}, {"press", "StartCanvas/StartPanel/StartButton"}});
    a.push_back({{"frame", 4}, {"destroy_tag", "bird"}});
    a.push_back({{"frame", kAlarmFrame}, {"send", "alarm_enemies"}, {"tag", "Player"}});
    a.push_back({{"frame", 6}, {"every", 30}, {"send", "use_medic_kit"}, {"tag", "Player"}});
    a.push_back({{"frame", kClearFrame}, {"destroy_tag", "enemy_soldier"}});
    auto r = e2e::run_level_script("alerted_" + std::to_string(n), n, kFrames, a);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::map<long long, Soldier> soldiers;  // by spawn serial
    bool ended = false;
    e2e::each_event(r, [&](const nlohmann::json& e, const std::string& kind, long long frame) {
        if (kind == "spawn" && e.value("tag", "") == "enemy_soldier") {
            soldiers[e.value("serial", -1LL)] = {e.value("name", ""), std::max(frame, kAlarmFrame)};
        } else if (kind == "enemy_shot") {
            auto it = soldiers.find(e.value("shooter", -1LL));
            if (it != soldiers.end() && it->second.fired < 0) it->second.fired = frame;
        } else if (kind == "harness" && frame >= kClearFrame) {
            for (auto& [serial, s] : soldiers)
                if (s.gone == kFrames && s.alerted < kClearFrame) s.gone = kClearFrame;
        } else if (kind == "level_end") {
            ended = true;
        }
    });
    EXPECT_FALSE(ended) << "the level ended under the probe";
    int judged = 0;
    for (auto& [serial, s] : soldiers) {
        if (s.fired < 0 && s.gone - s.alerted < kFireWithin) continue;  // not there long enough to tell
        judged += 1;
        EXPECT_TRUE(s.fired >= 0 && s.fired - s.alerted <= kFireWithin)
            << "level " << n << ": " << s.name << " (serial " << serial << "), alerted at frame " << s.alerted
            << (s.fired < 0 ? ", never fired" : ", first fired at frame " + std::to_string(s.fired));
    }
    EXPECT_GE(judged, n == 1 ? 1 : 3) << "level " << n;  // level 1 has its tutorial soldier only
}

#ifdef VARNOK_ALL_LEVELS
INSTANTIATE_TEST_SUITE_P(AllLevels, AlertedSoldiers, ::testing::Range(1, game::shipped_levels + 1));
#else
// Two levels in the quick suite (the open firing points of each kind of layout);
// all of them with the long tests.
INSTANTIATE_TEST_SUITE_P(SomeLevels, AlertedSoldiers, ::testing::Values(4, 26));
#endif

}  // namespace
