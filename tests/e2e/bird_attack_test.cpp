// The birds of the shipped level 16 hear the level's alarm: a player who fires once
// and then waits is killed by the bird's dive and kill sequence; one who shoots the
// diving bird lives on.
#include <gtest/gtest.h>


#include <nlohmann/json.hpp>

#include "run_varnok.h"

namespace {

// The name does double duty: it goes into the run's script name and into the gtest parameter name,
// so it must be unique and made of letters, digits or underscores.
struct BirdCase {
    const char* name;
    bool shoots_the_bird;
};

class BirdAttack : public ::testing::TestWithParam<BirdCase> {};

TEST_P(BirdAttack, the_alarm_sends_the_bird_diving_at_the_player) {
    const BirdCase& c = GetParam();
    nlohmann::json a = nlohmann::json::array();
    a.push_back({{"frame", 3}, {"press", "StartCanvas/StartPanel/StartButton"}});
    // One shot at a soldier raises the level's alarm.
    a.push_back({{"frame", 5}, {"aim_tag", "enemy_soldier"}});
    // Aiming starts at frame 5, so the look has 85 frames to reach a soldier before the trigger is
    // held, and the hold lasts only two frames.
    a.push_back({{"frame", 90}, {"hold", e2e::kFireButton}});
    a.push_back({{"frame", 92}, {"release", e2e::kFireButton}});
    a.push_back({{"frame", 100}, {"aim_tag", nullptr}});
    if (c.shoots_the_bird) {
        // No release follows, so the fire button stays held from frame 400 to the end of the
        // 1700-frame run.
        a.push_back({{"frame", 400}, {"aim_tag", "bird"}});
        a.push_back({{"frame", 400}, {"hold", e2e::kFireButton}});
    }
    auto r = e2e::run_level_script(std::string("bird_") + c.name, 16, 1700, a);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // Each holds a frame number, and -1 means the event was not seen. All but the loss keep the
    // first sighting.
    long long alarm = -1, effect = -1, killed = -1, lost = -1, down = -1;
    e2e::each_event(r, [&](const nlohmann::json& e, const std::string& kind, long long frame) {
        const std::string name = e.value("name", "");
        if (kind == "message" && name == "start_shooting" && e.value("tag", "") == "bird" && alarm < 0) alarm = frame;
        if (kind == "message" && name == "start_the_effect" && effect < 0) effect = frame;
        if (kind == "message" && name == "kill_the_player" && killed < 0) killed = frame;
        if (kind == "bird_down" && down < 0) down = frame;
        // A level end without a "won" field is taken as a win, so only an explicit false counts as
        // a loss.
        if (kind == "level_end" && !e.value("won", true)) lost = frame;
    });
    EXPECT_GT(alarm, 90) << "the bird hears the alarm of the first hit";
    if (c.shoots_the_bird) {
        EXPECT_GT(down, alarm) << "the shot brings the diving bird down";
        EXPECT_EQ(effect, -1);
        EXPECT_EQ(killed, -1);
        EXPECT_EQ(lost, -1);
    } else {
        EXPECT_EQ(down, -1);
        // The strict order also proves that each event happened: with the alarm past frame 90, an
        // effect still at -1 fails here, and so on down the chain.
        EXPECT_GT(effect, alarm) << "the dive ends at the camera";
        EXPECT_GT(killed, effect) << "and the lunge kills the player";
        EXPECT_GT(lost, killed) << "the level is lost";
    }
}

const BirdCase kBirdCases[] = {{"waits", false}, {"shoots", true}};

INSTANTIATE_TEST_SUITE_P(Level16, BirdAttack, ::testing::ValuesIn(kBirdCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
