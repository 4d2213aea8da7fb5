// Level 1 on a new profile played as a new player plays its tutorial: drag, zoom,
// aim, fire, switch to the rocket launcher for the helicopter, then the air strike
// and the medic kit, each pressed when its card asks. Each card comes when the step
// before it is done, and the tutorial is stored as finished through the medic step.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "run_varnok.h"

namespace {

const char* const kCards[] = {"Tutorial/CameraMove",  "Tutorial/Zoom",          "Tutorial/AimAtSoldier",
                              "Tutorial/ShootButton", "Tutorial/SwitchWeapon",  "TutorialEnd/AirStrike",
                              "TutorialEnd/Medic",    "TutorialEnd/DestroyTank"};

nlohmann::json shown(const std::string& card) {
    return {{"shown", card.find('/') == std::string::npos ? "Tutorial/" + card : card}};
}

}  // namespace

TEST(Tutorial, a_new_player_plays_it_through_and_it_is_stored_as_finished) {
    nlohmann::json a = nlohmann::json::array();
    a.push_back({{"frame", 3}, {"press", "StartCanvas/StartPanel/StartButton"}});
    // Each card is read once it is up, so the log shows the order they came in.
    for (const char* card : kCards) a.push_back({{"when", shown(card)}, {"read", card}});
    // Drag to look.
    a.push_back({{"id", "drag"}, {"when", shown("CameraMove")}, {"delay", 20}, {"touch_down", {900, 360}}});
    a.push_back({{"after", "drag"}, {"delay", 1}, {"drag", {-40, 0}}});
    a.push_back({{"after", "drag"}, {"delay", 2}, {"touch_up", true}});
    // Zoom: the card's OK once read.
    a.push_back({{"when", shown("Zoom")}, {"delay", 20}, {"press", "Tutorial/Zoom/Ok"}});
    // Aim at the soldier, then fire when asked.
    a.push_back({{"when", shown("AimAtSoldier")}, {"delay", 10}, {"aim_tag", "enemy_soldier"}});
    a.push_back({{"id", "fire"}, {"when", shown("ShootButton")}, {"delay", 20}, {"hold", e2e::kFireButton}});
    a.push_back({{"after", "fire"}, {"delay", 2}, {"release", e2e::kFireButton}});
    a.push_back({{"after", "fire"},
                 {"delay", 40},
                 {"every", 60},
                 {"when", {{"gone", "helicopter"}}},
                 {"aim_tag", "enemy_soldier"}});
    a.push_back({{"after", "fire"},
                 {"delay", 40},
                 {"every", 30},
                 {"when", {{"gone", "helicopter"}}},
                 {"hold", e2e::kFireButton}});
    // The helicopter: switch when the card says so, and shoot it down.
    a.push_back({{"id", "switch"}, {"when", shown("SwitchWeapon")}, {"delay", 30}, {"release", e2e::kFireButton}});
    a.push_back({{"after", "switch"}, {"delay", 2}, {"press", e2e::kSwitchButton}});
    a.push_back({{"after", "switch"},
                 {"delay", 40},
                 {"every", 20},
                 {"when", {{"shown", "helicopter"}}},
                 {"aim_tag", "helicopter"}});
    a.push_back({{"after", "switch"},
                 {"delay", 90},
                 {"every", 30},
                 {"when", {{"shown", "helicopter"}}},
                 {"hold", e2e::kFireButton}});
    // The support items a new player is shown: each button pressed when its card asks.
    a.push_back(
        {{"when", shown("TutorialEnd/AirStrike")}, {"delay", 30}, {"press", "HudCanvas/Items/AirStrikeButton"}});
    a.push_back({{"when", shown("TutorialEnd/Medic")}, {"delay", 30}, {"press", "HudCanvas/Items/MedicKitButton"}});

    auto r = e2e::run_level_script("tutorial", 1, 3000, a);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::vector<std::string> order;
    std::vector<int> tut;
    int shots_at_soldier = 0;
    bool heli_down = false;
    std::vector<std::string> items;
    e2e::each_event(r, [&](const nlohmann::json& e, const std::string& kind, long long) {
        if (kind == "read" && e.value("shown", false)) order.push_back(e.value("path", ""));
        if (kind == "pref" && e.value("key", "") == "tut") tut.push_back(e["value"].get<int>());
        if (kind == "shot" && e.value("tag", "") == "enemy_soldier") ++shots_at_soldier;
        if (kind == "vehicle_destroyed" && e.value("vehicle", "") == "helicopter") heli_down = true;
        if (kind == "item_used") items.push_back(e.value("item", ""));
    });
    std::vector<std::string> expected;
    for (const char* card : kCards) expected.push_back(card);
    EXPECT_EQ(order, expected) << "every card, in the order of the steps";
    ASSERT_FALSE(tut.empty());
    EXPECT_EQ(tut.front(), 1) << "the first card stores the start";
    EXPECT_NE(std::find(tut.begin(), tut.end(), 2), tut.end()) << "the shot stores the fire step";
    EXPECT_NE(std::find(tut.begin(), tut.end(), 3), tut.end()) << "the weapon switch finishes its own steps";
    EXPECT_EQ(tut.back(), 9) << "the medic step ends it";
    EXPECT_EQ(items, (std::vector<std::string>{"air_strike", "medic_kit"})) << "each press used its item";
    EXPECT_GE(shots_at_soldier, 1);
    EXPECT_TRUE(heli_down);
}
