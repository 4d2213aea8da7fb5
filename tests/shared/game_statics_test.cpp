/*
 * Checks that static game values changed during one test are back at their starting values in the
 * next. Two fixture objects are built by hand, one after the other, with the changes made in
 * between.
 */
#include "tests/support/game_statics.h"

#include <gtest/gtest.h>

#include "tests/support/game_test_support.h"

namespace {

// A game test's world, made twice inside one test as two tests in turn would.
struct OneTest : game_test::GameWorld {
    // The base test class leaves this pure virtual, so it needs a body before the fixture can be
    // created directly.
    void TestBody() override {}
};

}  // namespace

TEST(GameStatics, each_game_test_starts_from_the_programs_own_values) {
    {
        // The inner block destroys this world before the next one is built.
        OneTest earlier;
        game::GameManager::level_no = 7;
        game::GameManager::waves_completed = true;
        game::game_starter::toggle = false;
        game::play::golden_bullet_active = true;
        game::MouseLook::sensitivity = 3.f;
        game::links::fb_link = "left over";
        game::mission_sel_locking::levels_in_mission = 5;
    }
    OneTest next;
    EXPECT_EQ(game::GameManager::level_no, 0);
    EXPECT_FALSE(game::GameManager::waves_completed);
    EXPECT_TRUE(game::game_starter::toggle);
    EXPECT_FALSE(game::play::golden_bullet_active);
    EXPECT_FLOAT_EQ(game::play::look_sensitivity, 1.f);
    EXPECT_NE(game::links::fb_link, "left over");
    EXPECT_EQ(game::mission_sel_locking::levels_in_mission, 30);
}
