// The touch look, the view's kick and sway, and the hold-to-fire button.
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/player/continous_clicked.h"
#include "game/player/fps_input_controller.h"
#include "game/player/rotate.h"
#include "game/session/array_start_pos.h"
#include "tests/player/player_test_support.h"

using game::MouseLook;

namespace {

class Look : public player_test::Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        engine::Input::instance().reset();
        world.add_system(&input_, -100);
    }
    void TearDown() override {
        world.remove_system(&input_);
        engine::Input::instance().reset();
    }
    engine::InputSystem input_;
    void load_with_limits(const char* limits) { load_rig(1, 1, 1, env(limits)); }
    MouseLook* look() { return any("Player")->get_component<MouseLook>(); }
    // Runs until the opening swing is over.
    void finish_swing() { ASSERT_TRUE(step_until([] { return MouseLook::is_flag_ignore_limit; }, 300)); }
    // A drag of `pixels` spread over frames, one touch.
    void drag(engine::vec2 pixels, int frames = 30) {
        auto& in = engine::Input::instance();
        engine::vec2 at{300.f, 300.f};
        in.touch_down(5, at);
        step();
        for (int i = 0; i < frames; ++i) {
            at += pixels / static_cast<float>(frames);
            in.touch_move(5, at);
            step();
        }
        in.touch_up(5, at);
        step();
    }
    float heading() const {
        auto f = const_cast<Look*>(this)->any("Player")->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(Look, the_opening_swing_turns_at_three_hundred_degrees_a_second_then_the_level_limits_hold) {
    load_with_limits("[70, -70, 10]");
    auto* l = look();
    EXPECT_FLOAT_EQ(l->x_min_limit, -70.f);
    EXPECT_FLOAT_EQ(l->x_max_limit, 70.f);
    EXPECT_FLOAT_EQ(l->minimumY, 0.f);
    EXPECT_FLOAT_EQ(l->maximumY, 40.f);
    // 10 degrees at 6 degrees per 0.02 s step: two steps short, the third arrives.
    int steps = 0;
    while (!MouseLook::is_flag_ignore_limit && steps < 100) {
        const float before = l->rotationXtemp;
        step();
        if (l->rotationXtemp != before) {
            EXPECT_LE(l->rotationXtemp - before, 6.f * 2 + 1e-4f);  // at most two steps in a frame
            ++steps;
        }
    }
    EXPECT_FLOAT_EQ(l->rotationXtemp, 10.f);
    EXPECT_NEAR(heading(), 10.f, 0.5f);
    EXPECT_FLOAT_EQ(l->minimumX, -70.f);
    EXPECT_FLOAT_EQ(l->maximumX, 70.f);
    EXPECT_FLOAT_EQ(l->minimumY, -60.f);
    EXPECT_FLOAT_EQ(l->maximumY, 60.f);
    // A drag far past the right limit stops the view there and pulls the aim back.
    drag({3000.f, 0.f});
    EXPECT_FLOAT_EQ(l->rotationXtemp, 70.f);
    EXPECT_LE(l->rotationX, 70.f);
    EXPECT_NEAR(heading(), 70.f, 3.f);
}

TEST_F(Look, the_default_limits_end_the_swing_at_once_and_pin_the_heading_at_their_minimum) {
    load_with_limits("[-360, 360, 0]");
    step(2);
    EXPECT_TRUE(MouseLook::is_flag_ignore_limit);
    EXPECT_FLOAT_EQ(look()->x_min_limit, 360.f);
    EXPECT_FLOAT_EQ(look()->x_max_limit, -360.f);
    drag({-200.f, 0.f});
    // The minimum lies above the maximum: whatever the drag, the aim is one of
    // the two limits, a whole turn, and the view stays straight ahead.
    EXPECT_FLOAT_EQ(std::abs(look()->rotationXtemp), 360.f);
    EXPECT_NEAR(heading(), 0.f, 0.5f);
}

TEST_F(Look, the_swing_waits_while_the_hud_is_not_in_play) {
    load_with_limits("[70, -70, 30]");
    any("HUD")->get_component<game::InGameGUI>()->Mode = game::PlayMode::paused;
    step(30);
    EXPECT_FALSE(MouseLook::is_flag_ignore_limit);
    EXPECT_FLOAT_EQ(look()->rotationXtemp, 0.f);
}

struct DragCase {
    float fov;
    float sensitivity;
    float turn_per_pixel;  // degrees
};

class LookDrag : public Look, public ::testing::WithParamInterface<DragCase> {};

TEST_P(LookDrag, a_drag_turns_by_field_of_view_over_seven_hundred_times_the_sensitivity) {
    const auto& c = GetParam();
    load_with_limits("[90, -90, 0]");
    finish_swing();
    MouseLook::sensitivity = c.sensitivity;
    auto* l = look();
    engine::Camera::main()->field_of_view = c.fov;
    rifle()->fovTemp = c.fov;  // the gun eases the view back to its unzoomed field
    const float before = l->rotationXtemp;
    // One moved frame with a physics step: the frame time is short of a step, so step twice per move.
    auto& in = engine::Input::instance();
    in.touch_down(5, {300.f, 300.f});
    step();
    float moved = 0.f;
    for (int i = 0; i < 20; ++i) {
        in.touch_move(5, {300.f + 10.f * static_cast<float>(i + 1), 300.f});
        world.step(0.02f);
        moved += 10.f;
    }
    in.touch_up(5, {300.f + moved, 300.f});
    step();
    // The jitter adds at most a few hundredths of a degree per step.
    EXPECT_NEAR(l->rotationXtemp - before, moved * c.turn_per_pixel, 0.05f * 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookDrag,
                         ::testing::Values(DragCase{60.f, 1.f, 60.f / 700.f}, DragCase{20.f, 1.f, 20.f / 700.f},
                                           DragCase{60.f, 2.f, 120.f / 700.f}));

TEST_F(Look, the_pitch_stays_within_zero_and_forty_during_the_swing) {
    load_with_limits("[90, -90, 80]");
    auto* l = look();
    l->rotationYtemp = -30.f;
    step(3);
    EXPECT_GE(l->rotationY, 0.f);
    l->rotationYtemp = 90.f;
    step(3);
    EXPECT_LE(l->rotationY, 40.f);
}

TEST_F(Look, a_kick_raises_the_view_and_after_forty_frames_about_a_third_is_left) {
    load_rig();
    auto* m = motor();
    m->Stun(10.f);
    step(40);
    EXPECT_NEAR(m->stunY, 10.f * std::pow(39.f / 40.f, 40.f), 0.01f);
    EXPECT_NEAR(m->stunY, 3.6f, 0.1f);
    // The kick is a pitch of the view object.
    EXPECT_GT(any("Head")->transform().forward().y, 0.f);
}

TEST_F(Look, the_sway_is_zero_unless_zoomed) {
    load_rig();
    step(30);
    EXPECT_EQ(motor()->noisedeltaX, 0.f);
    EXPECT_EQ(motor()->noisedeltaY, 0.f);
    rifle()->Zoom();
    step(30);
    EXPECT_NE(motor()->noisedeltaX, 0.f);
}

class FireButton : public player_test::Rig {
protected:
    engine::Button* button() { return any("Fire")->get_component<engine::Button>(); }
};

TEST_F(FireButton, holding_fire_with_a_bolt_action_rifle_fires_once_per_ready_cycle) {
    load_rig(1, 1, 1, env() + R"(, {"name": "Fire", "components": [{"type": "Button"}, {"type": "continous_clicked"}]})");
    target("wall", "blocker", 30.f, nullptr, 400.f);
    button()->hold();
    // A slow and a fast frame rate fire the same shots over the same game time.
    for (float dt : {1.f / 30.f, 1.f / 120.f}) {
        log.events.clear();
        const double until = world.time().time + 4.0;
        while (world.time().time < until) world.step(dt);
        // 0.8 s of cooling after each shot: five shots in four seconds at most.
        EXPECT_LE(log.of_kind("shot").size(), 5u) << dt;
        EXPECT_GE(log.of_kind("shot").size(), 4u) << dt;
    }
}

TEST_F(FireButton, without_a_player_the_button_logs_once_and_never_fires) {
    load(R"({"objects": [{"name": "Fire", "components": [{"type": "Button"}, {"type": "continous_clicked"}]}]})");
    button()->hold();
    step(10);
    EXPECT_EQ(lines.count("Player object is not found"), 1);
}

TEST_F(FireButton, a_player_without_the_input_bridge_is_logged_every_held_frame) {
    load(R"({"objects": [{"name": "Player", "tag": "Player"},
        {"name": "Fire", "components": [{"type": "Button"}, {"type": "continous_clicked"}]}]})");
    step();
    button()->hold();
    step(5);
    button()->release();
    step(5);
    EXPECT_GE(lines.count("FPSInputController is not found on player"), 4);
    EXPECT_LE(lines.count("FPSInputController is not found on player"), 6);
}

TEST_F(FireButton, rotate_turns_about_its_axis_and_logs_a_wrong_one_every_frame) {
    load(R"({"objects": [{"name": "Spin", "components": [{"type": "rotate", "speed": 60}]},
        {"name": "Bad", "components": [{"type": "rotate", "rotate_along": "w"}]}]})");
    step(30);
    auto f = any("Spin")->transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 30.f, 0.5f);
    EXPECT_EQ(lines.count("please! check your cordinate for rotating for Bad"), 30);
}

}  // namespace
