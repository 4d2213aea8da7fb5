/*
 * Checks how the single game_data object is found, made and kept, and how the chosen weapon is
 * saved. Each test loads a scene or none, asks Instance() for the object and looks at its fields,
 * the logged lines and the preferences.
 */
#include "game/shared/game_data.h"

#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

using game::game_data;

namespace {

class GameData : public game_test::GameWorld {
protected:
    // Passing null clears the remembered object, which would otherwise carry over from one test's
    // world into the next.
    void SetUp() override { game_data::Instance(nullptr); }
    void TearDown() override { game_data::Instance(nullptr); }
};

}  // namespace

TEST_F(GameData, two_in_a_scene_are_both_destroyed_and_a_fresh_one_is_made) {
    load(R"({"objects": [
      {"name": "first", "components": [{"type": "game_data", "ist_damage": 4}]},
      {"name": "second", "components": [{"type": "game_data", "zoom": 3}]}
    ]})");
    game_data* g = game_data::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(lines.count("You have more than one game_data in the scene. You only need 1, it's a singleton!"), 1);
    EXPECT_EQ(g->game_object().name(), "game_data");
    // All ones show that the new object starts from defaults: neither the damage of 4 nor the zoom
    // of 3 from the scene is carried over.
    EXPECT_EQ(g->ist_clip_size, 1);
    EXPECT_EQ(g->ist_damage, 1);
    EXPECT_EQ(g->zoom, 1);
    EXPECT_EQ(g->stability, 1);
    // The two scene objects are looked for after a frame, which lets their destruction finish.
    step();
    EXPECT_EQ(world.find("first"), nullptr);
    EXPECT_EQ(world.find("second"), nullptr);
    EXPECT_EQ(game_data::Instance(), g) << "remembered from then on";
    // It outlives a scene change.
    load(R"({"objects": [{"name": "other"}]})");
    EXPECT_EQ(game_data::Instance(), g);
}

TEST_F(GameData, the_only_one_in_a_scene_is_taken_and_renamed) {
    load(R"({"objects": [{"name": "holder", "components": [{"type": "game_data", "ist_damage": 4}]}]})");
    game_data* g = game_data::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ist_damage, 4);
    EXPECT_EQ(g->game_object().name(), "game_data");
    EXPECT_TRUE(lines.lines().empty());
}

TEST_F(GameData, the_chosen_weapon_lives_in_the_profile_and_starts_as_weapon_1) {
    game_data* g = game_data::Instance();
    EXPECT_FALSE(game::profile::has("weapon_sel_1"));
    EXPECT_EQ(g->get_ist_weapon_no(), 1);
    // The fallback of -5 tells a stored 1 from a missing key.
    EXPECT_EQ(engine::prefs().get_int("weapon_sel_1", -5), 1) << "created on the first read";
    g->set_ist_weapon_no(4);
    EXPECT_EQ(engine::prefs().get_int("weapon_sel_1"), 4);
    EXPECT_EQ(g->get_ist_weapon_no(), 4);
    // The setter can also be reached by message under its own name, with the number as argument.
    g->game_object().send_message("set_ist_weapon_no", 2);
    EXPECT_EQ(g->get_ist_weapon_no(), 2);
}
