// The attacking bird: circling, the dive, the effect controller's freeze and
// fade, the lunge and the kill, and the golden bullet's freeze.
#include <glm/geometric.hpp>

#include <set>
#include <string>

#include "engine/anim/animation.h"
#include "game/enemies/bird/bird_movement_1.h"
#include "game/player/golden_effect_controller.h"
#include "tests/support/game_test_support.h"

namespace {

using engine::vec3;

// The camera 2.5 units from the bird's start, the fade image off, a level
// environment with the bird speeds, and a flight container with four points.
std::string scene(int birds, bool with_env = true) {
    // The text leaves the objects array open. The optional environment and the birds are appended
    // after it, each with its own leading comma, and the closing brackets come last, so the fixed
    // part must not end in a comma.
    std::string s = R"({"objects": [
      {"name": "Player", "tag": "Player", "children": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"type": "Camera"}]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fade", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "curve_fadeout_image", "initial_offset": 0, "final_offset": 1}]}]},
      {"name": "Effect", "tag": "enemy_effect_controller", "components": [
        {"type": "enemy_effect_controller", "fade_in_object": "Canvas/Fade"}]},
      {"name": "Points", "tag": "bird_moving_container", "position": [0, 20, 60], "children": [
        {"name": "a", "position": [-15, 0, 0]}, {"name": "b", "position": [15, 0, 0]}, {"name": "c", "position": [0, 3, 15]}]})";
    if (with_env) {
        s += R"(,{"name": "Env", "tag": "env", "components": [{"type": "array_start_pos", "speed_of_bird": [3.5, 5],
              "speed_of_chasing": 20}]})";
    }
    for (int i = 0; i < birds; ++i) {
        // The index goes into both the object's name and its anim reference, which makes each
        // script drive the Animation on its own bird. Counting the first entry as 0, fly has index
        // 1 and dive index 2, the value the dive test expects in animation_number.
        s += R"(,{"name": "bird)" + std::to_string(i) + R"(", "tag": "Enemy", "position": [0, 1.5, 2.5], "components": [
            {"type": "Animation", "play_automatically": false, "clips": [
              {"name": "fly", "length": 0.5, "loop": true}, {"name": "dive", "length": 1, "loop": true},
              {"name": "lunge", "length": 0.5}, {"name": "fly_off", "length": 0.8}]},
            {"type": "bird_movement_1", "animations": ["", "fly", "dive", "lunge", "fly_off"], "anim": "bird)" + std::to_string(i) + R"("}]})";
    }
    return s + "]}";
}

class Bird : public game_test::GameWorld {
protected:
    // The golden bullet flag is static and outlives a test's world, so a test that stops halfway
    // through a freeze would leave the next one's birds unable to move.
    void TearDown() override {
        game::golden_effect_controller::is_golden_bullet = false;
        world.set_time_scale(1.f);
    }
    // The bird is looked up by name on each call and dereferenced unchecked, so i must be below
    // the count given to scene().
    game::bird_movement_1* bird(int i = 0) {
        return world.find("bird" + std::to_string(i))->get_component<game::bird_movement_1>();
    }
};

TEST_F(Bird, each_bird_flies_at_its_own_speed_within_the_level_limits_and_circles_child_points) {
    load(scene(6));
    step();
    std::set<float> speeds;
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(bird(i)->speed, 3.5f);
        EXPECT_LE(bird(i)->speed, 5.f);
        EXPECT_EQ(bird(i)->chasing_speed, 20.f);
        speeds.insert(bird(i)->speed);
        EXPECT_GE(bird(i)->current_pt, 1) << "never the container";
        EXPECT_TRUE(bird(i)->is_moving);
        EXPECT_TRUE(world.find("bird" + std::to_string(i))->get_component<engine::Animation>()->is_playing("fly"));
    }
    // Equal speeds collapse in the set. One speed shared by all six birds would leave a size of 1;
    // at least four different values show that each bird gets its own, with room for a
    // coincidence.
    EXPECT_GT(speeds.size(), 3u);
}

TEST_F(Bird, missing_environment_and_container_are_logged_and_the_defaults_stay) {
    load(scene(1, false));
    // The container goes before the first step, so the bird already finds nothing when it starts
    // up.
    world.destroy_immediate(world.find("Points"));
    step();
    step();
    EXPECT_TRUE(lines.contains("Bird_Movement_1 ::: Not able to get env"));
    EXPECT_TRUE(lines.contains("Birds Flying Container Could not found"));
    EXPECT_EQ(bird()->speed, 4.f);
    EXPECT_FALSE(bird()->is_moving);
}

TEST_F(Bird, a_second_alert_while_diving_changes_nothing) {
    load(scene(1));
    // From here the camera is about 63 units away. At the chasing speed of 20, the ten frames
    // below cover only some 3 units, so the second alert surely arrives during the dive.
    world.find("bird0")->transform().set_position({0, 20, 60});
    step();
    world.find("bird0")->send_message("start_shooting");
    EXPECT_EQ(bird()->final_target, vec3(0, 1.5, 0));
    EXPECT_EQ(bird()->animation_number, 2);
    step(10);
    // Moving the camera is what gives the second alert something to change: a dive that took aim
    // again would now have (5, 5, 5) as its final target.
    world.find("Cam")->transform().set_position({5, 5, 5});
    world.find("bird0")->send_message("start_shooting");
    EXPECT_EQ(bird()->final_target, vec3(0, 1.5, 0));
    EXPECT_TRUE(bird()->attack_mode);
    EXPECT_FALSE(bird()->is_moving);
    EXPECT_TRUE(world.find("bird0")->get_component<engine::Animation>()->is_playing("dive"));
}

TEST_F(Bird, the_dive_calls_the_effect_twice_and_both_waits_end_with_the_fade_before_the_lunge_kills) {
    load(scene(1));
    step();
    const double alerted = world.time().time;
    world.find("bird0")->send_message("start_shooting");
    ASSERT_TRUE(step_until([&] { return log.messages("start_the_effect").size() == 2; }, 60));
    EXPECT_FLOAT_EQ(world.time().time_scale, 0.2f) << "slow motion while the effect runs";
    EXPECT_TRUE(world.find("Canvas/Fade")->active_self());
    EXPECT_TRUE(log.messages("start_killing_player").empty()) << "waits for the fade";
    ASSERT_TRUE(step_until([&] { return !log.messages("start_killing_player").empty(); }, 120));
    // Taken in the frame in which the strike message appears, so it is the place the lunge must
    // start from.
    const vec3 lunge_from = world.find("bird0")->transform().position();
    auto strikes = log.messages("start_killing_player");
    auto hides = log.messages("hide_gun");
    ASSERT_EQ(strikes.size(), 2u) << "one per effect call, both when the fade completes";
    EXPECT_EQ(strikes[0].frame, strikes[1].frame);
    EXPECT_EQ(strikes[0].fields["to"], "bird0");
    ASSERT_EQ(hides.size(), 2u);
    EXPECT_EQ(hides[0].fields["to"], "Player");
    EXPECT_EQ(bird()->start_killing_pos, lunge_from);
    EXPECT_TRUE(bird()->kill_the_player);
    // The lunge takes 0.5 s of game time at 0.2: 2.5 s of frames.
    ASSERT_TRUE(step_until([&] { return !log.messages("kill_the_player").empty(); }, 200));
    // Logged times are game time, so the difference is the lunge's own 0.5 s despite the slow
    // motion. In frames that is 150, which fits the limit of 200 above.
    EXPECT_NEAR(log.messages("kill_the_player")[0].time - strikes[0].time, 0.5, 0.02);
    EXPECT_EQ(world.find("bird0")->transform().position(), vec3(0, 1.5, 0)) << "at the camera";
    EXPECT_FLOAT_EQ(world.time().time_scale, 1.f);
    EXPECT_TRUE(bird()->player_killed);
    EXPECT_GT(log.messages("kill_the_player")[0].time, alerted);
    // After the kill clip the bird flies off for good.
    ASSERT_TRUE(step_until([&] { return bird()->is_moving; }, 120));
    const int pt = bird()->current_pt;
    // Thirty seconds would bring a circling bird to several points. An unchanged current_pt shows
    // that the bird no longer picks a next one.
    step(60 * 30);
    EXPECT_EQ(bird()->current_pt, pt) << "no further arrival after the kill";
    EXPECT_EQ(log.messages("kill_the_player").size(), 1u);
}

TEST_F(Bird, a_golden_bullet_in_flight_freezes_the_bird_even_mid_lunge) {
    load(scene(1));
    step();
    auto* b = world.find("bird0");
    // Circling.
    game::golden_effect_controller::is_golden_bullet = true;
    const vec3 at = b->transform().position();
    step(30);
    EXPECT_EQ(b->transform().position(), at);
    game::golden_effect_controller::is_golden_bullet = false;
    step(5);
    EXPECT_NE(b->transform().position(), at);
    // Lunging.
    b->transform().set_position({0, 1.5, 2});
    // The lunge is set up by hand, with the target and the message that the end of the fade would
    // otherwise bring. This skips the dive and the slow motion, so game time runs at full rate.
    bird()->final_target = vec3(0, 1.5, 0);
    b->send_message("start_killing_player");
    // Twenty frames are a third of a second, inside the 0.5 s lunge: it has begun but cannot have
    // finished.
    step(20);
    const float progress = bird()->killing_progress;
    const vec3 mid = b->transform().position();
    EXPECT_GT(progress, 0.f);
    game::golden_effect_controller::is_golden_bullet = true;
    // Two seconds are four times the length of the lunge, so one that was not frozen would have
    // reached the kill by now.
    step(120);
    EXPECT_EQ(bird()->killing_progress, progress);
    EXPECT_EQ(b->transform().position(), mid);
    EXPECT_TRUE(log.messages("kill_the_player").empty());
    game::golden_effect_controller::is_golden_bullet = false;
    ASSERT_TRUE(step_until([&] { return !log.messages("kill_the_player").empty(); }, 60));
}

}  // namespace
