/*
 * Runs animators inside a real World, one fixed frame at a time, and checks which state they
 * report. Parameters are set between frames, the animator decides on transitions after the
 * components' update, and the new state becomes visible on the following frame, which is why so
 * many checks expect exactly two steps. The Machine fixture shares one fighter controller among
 * the behaviour tests, while the condition table builds a small controller per case. The last
 * tests cover clip playback, loading through scene data, and controllers that cannot be loaded.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// With a fixed step of 1/60 s, a duration in seconds times 60 gives the frame count the tests
// expect.
constexpr float kFrameDt = 1.f / 60;

// Writes down the state every reader sees, in update and in late_update.
struct StateReader : Component {
    // Must be set before the first step, since both callbacks use it without a check.
    Ref<Animator> animator;
    // One entry is added per frame to each list. Comparing the two shows whether the visible state
    // changed in the middle of a frame.
    std::vector<std::string> in_update, in_late_update;
    void update() override { in_update.push_back(animator->current_state().name()); }
    void late_update() override { in_late_update.push_back(animator->current_state().name()); }
};

// The default ammo of 3 is below the threshold of 5, so idle stays put until a test changes
// something. Exit times are fractions of the state's length: shoot lasts 0.4 s and leaves at 1,
// which is 24 frames. Changing a length, duration or threshold here changes the frame counts
// expected below.
const char* const kFighter = R"({
  "parameters": [{"name": "running", "type": "bool"}, {"name": "hit", "type": "trigger"},
                 {"name": "ammo", "type": "int", "default": 3}],
  "default_state": "idle",
  "states": [{"name": "idle", "tag": "calm", "length": 1, "loop": true},
             {"name": "run", "tag": "moving", "length": 0.5, "loop": true},
             {"name": "shoot", "tag": "firing", "length": 0.4},
             {"name": "hurt", "tag": "hit_tag", "length": 0.3}],
  "transitions": [
    {"from": "idle", "to": "run", "conditions": [{"param": "running", "mode": "if"}]},
    {"from": "run", "to": "idle", "conditions": [{"param": "running", "mode": "if_not"}], "duration": 0.25},
    {"from": "idle", "to": "shoot", "conditions": [{"param": "ammo", "mode": "greater", "threshold": 5}]},
    {"from": "shoot", "to": "idle", "has_exit_time": true, "exit_time": 1},
    {"from": "any", "to": "hurt", "conditions": [{"param": "hit", "mode": "if"}]},
    {"from": "hurt", "to": "idle", "has_exit_time": true, "exit_time": 1}
  ]})";

class Machine : public ::testing::Test {
protected:
    World world;
    // Both pointers are filled in by SetUp and refer to components on the same object in `world`.
    Animator* anim = nullptr;
    StateReader* reader = nullptr;

    // Runs before each test, so the same controller name is added repeatedly and that has to
    // succeed. If the ASSERT fails, GoogleTest skips the test body, which would otherwise use null
    // pointers.
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(add_animator_controller_text("test_fighter", kFighter, err)) << err;
        GameObject* o = world.create_object("Fighter");
        anim = o->add_component<Animator>();
        anim->controller = "test_fighter";
        reader = o->add_component<StateReader>();
        reader->animator = anim;
        // Uses up the first frame so that tests begin with idle already current. Tests that count
        // time from the start must include this frame.
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(kFrameDt);
    }
    // Frames until the state is `name`, at most `max`; -1 if it never is.
    int frames_until(const char* name, int max = 600) {
        // The check comes before the step, so 0 means the state was already current and the result
        // is the number of steps taken. The default limit of 600 frames is ten seconds.
        for (int i = 0; i <= max; ++i) {
            if (anim->current_state().is_name(name)) return i;
            step();
        }
        return -1;
    }
};

TEST_F(Machine, a_bool_switch_is_seen_by_every_reader_from_the_next_frame_on) {
    EXPECT_TRUE(anim->current_state().is_name("idle"));
    EXPECT_TRUE(anim->current_state().is_tag("calm"));
    anim->set_bool("running", true);
    // A parameter reads back at once. Only the state it leads to is delayed.
    EXPECT_TRUE(anim->get_bool("running"));
    // Drops what was recorded during SetUp's frame, so the comparisons below can expect exactly
    // one entry.
    reader->in_update.clear();
    reader->in_late_update.clear();
    step();  // the switch happens after this frame's update
    EXPECT_EQ(reader->in_update, std::vector<std::string>{"idle"});
    EXPECT_EQ(reader->in_late_update, std::vector<std::string>{"idle"}) << "still the frame's own view";
    EXPECT_TRUE(anim->current_state().is_name("idle"));
    step();
    // The list now holds two frames, idle and then run, so only the last entry is of interest.
    EXPECT_EQ(reader->in_update.back(), "run");
    EXPECT_TRUE(anim->current_state().is_tag("moving"));
    EXPECT_FALSE(anim->current_state().is_tag("calm"));
}

TEST_F(Machine, a_transition_with_a_duration_keeps_the_source_current_until_it_ends) {
    anim->set_bool("running", true);
    // Two frames for an instant transition: the first makes the decision after update, the second
    // shows the result.
    ASSERT_EQ(frames_until("run"), 2);
    anim->set_bool("running", false);
    // The first step starts the fade and the second makes it visible, so the checks below look
    // into the middle of the transition.
    step(2);
    EXPECT_TRUE(anim->is_in_transition());
    EXPECT_TRUE(anim->current_state().is_name("run"));
    EXPECT_TRUE(anim->next_state().is_name("idle"));
    int frames = frames_until("idle");
    // 0.25 s is 15 frames. The tolerance of 2 is needed because counting starts after the fade has
    // already begun.
    EXPECT_NEAR(frames, 0.25f * 60, 2);
    EXPECT_FALSE(anim->is_in_transition());
    // Outside a transition there is no next state, and its `state` pointer is null. Callers must
    // check that before following it.
    EXPECT_EQ(anim->next_state().state, nullptr);
}

TEST_F(Machine, exit_time_leaves_a_once_state_after_its_length) {
    // 6 is above the threshold of 5, so idle moves to shoot.
    anim->set_integer("ammo", 6);
    ASSERT_EQ(frames_until("shoot"), 2);
    EXPECT_TRUE(anim->current_state().is_tag("firing"));
    EXPECT_FLOAT_EQ(anim->current_state().length(), 0.4f);
    anim->set_integer("ammo", 0);  // or it would shoot again
    // 0.4 s is 24 frames. Shoot does not loop and has no condition on its way out, so only the
    // exit time can end it.
    EXPECT_NEAR(frames_until("idle"), 0.4f * 60, 2);
}

TEST_F(Machine, an_any_state_trigger_fires_once_and_is_consumed) {
    anim->set_bool("running", true);
    ASSERT_EQ(frames_until("run"), 2);
    anim->set_trigger("hit");
    // The trigger is set while in run, which has no transition to hurt of its own, so reaching
    // hurt proves the "any" transition was used.
    ASSERT_EQ(frames_until("hurt"), 2);
    // get_bool also reads triggers and tells whether one is still pending.
    EXPECT_FALSE(anim->get_bool("hit")) << "consumed by the transition";
    // Out of hurt by exit time, back to idle, then on to run: never hurt again.
    anim->set_bool("running", false);
    int hurt_frames = 0;
    // 120 frames are two seconds, enough to go through the 0.3 s hurt state several times if the
    // trigger were still set. One pass is 18 frames, and the check below allows 19.
    for (int i = 0; i < 120; ++i) {
        step();
        if (anim->current_state().is_name("hurt")) ++hurt_frames;
    }
    EXPECT_LE(hurt_frames, 0.3f * 60 + 1);
    EXPECT_TRUE(anim->current_state().is_name("idle"));
}

TEST_F(Machine, a_trigger_waits_until_a_transition_uses_it_and_can_be_reset) {
    anim->set_trigger("hit");
    anim->reset_trigger("hit");
    // An accepted trigger shows after two frames, so three are enough to prove that nothing is
    // pending.
    step(3);
    EXPECT_TRUE(anim->current_state().is_name("idle"));
    EXPECT_FALSE(anim->get_bool("hit"));
}

TEST_F(Machine, time_scale_zero_and_speed_zero_freeze_the_machine) {
    // Both rounds use the same machine, so each has to put back what it changed. The second round
    // starts in run, left there by the first.
    for (bool by_time_scale : {true, false}) {
        SCOPED_TRACE(by_time_scale ? "time scale" : "speed");
        // In the speed round this jump has to take effect even though the machine is frozen,
        // because the state must read idle below.
        anim->play("idle");
        if (by_time_scale) world.set_time_scale(0.f);
        else anim->speed = 0.f;
        anim->set_bool("running", true);
        step();
        // Taken after one step, since a jump by play is seen only from the next frame. From here
        // on the time must not move at all, hence the exact comparison.
        const float t = anim->current_state().normalized_time;
        step(30);
        EXPECT_TRUE(anim->current_state().is_name("idle"));
        EXPECT_EQ(anim->current_state().normalized_time, t);
        world.set_time_scale(1.f);
        anim->speed = 1.f;
        // The parameter set during the freeze was kept, so the switch takes the usual two frames
        // once time runs again.
        EXPECT_EQ(frames_until("run"), 2);
        anim->set_bool("running", false);
    }
}

TEST_F(Machine, normalised_time_counts_loops_and_play_jumps) {
    // 89 frames plus the one in SetUp make 90, or 1.5 s. The state is 1 s long, so normalised time
    // is 1.5: one full loop and half of the next. It is not wrapped back to 0.5.
    step(89);  // 1.5 s of a 1 s looping state, from the first frame on
    EXPECT_NEAR(anim->current_state().normalized_time, 1.5f, 0.03f);
    // The second argument is the normalised start time, so 0.5 means halfway through the state
    // whatever its length.
    anim->play("hurt", 0.5f);
    EXPECT_TRUE(anim->current_state().is_name("idle")) << "seen from the next frame";
    step();
    EXPECT_TRUE(anim->current_state().is_name("hurt"));
    EXPECT_FLOAT_EQ(anim->current_state().normalized_time, 0.5f) << "as the jump left it";
    step();
    // One frame adds the step divided by the state's length: 0.0167 / 0.3 is about 0.056, giving
    // about 0.556.
    EXPECT_NEAR(anim->current_state().normalized_time, 0.5f + kFrameDt / 0.3f, 1e-4f);
}

TEST_F(Machine, unknown_and_mistyped_parameters_are_logged_once_and_ignored) {
    // Created before the calls below, so that their log lines are captured.
    LogCapture logs;
    anim->set_bool("runing", true);
    anim->set_bool("runing", true);
    // ammo is an int, so the float setter must leave it alone instead of converting the value.
    anim->set_float("ammo", 2.f);
    EXPECT_EQ(anim->get_integer("ammo"), 3) << "the default";
    EXPECT_EQ(logs.count("no parameter 'runing'"), 1);
    EXPECT_EQ(logs.count("no parameter of that type named 'ammo'"), 1);
    anim->play("fly");
    EXPECT_TRUE(logs.contains("has no state 'fly'"));
}

// ---- conditions ----

struct ConditionCase {
    // Used both in the test name and in the controller's name, so it must be unique and free of
    // spaces and punctuation.
    const char* name;
    const char* type;
    const char* mode;
    // Becomes JSON text through std::to_string, which writes six decimals, so finer thresholds
    // would be lost.
    float threshold;
    // Pasted unquoted into the JSON as the parameter's default, so it must be a valid JSON number
    // or true/false for the type.
    const char* start;  // a default under which the condition does not hold
    // A float for the three parameter types: the test casts it to int, or treats anything but 0 as
    // true.
    float value;
    bool fires;
};
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

// The cases at the limit matter most: 0.5 is not greater than 0.5, so that comparison is strict.
// int_not_equal starts at 2, equal to its threshold, because any other start would fire before the
// test sets a value.
const ConditionCase kConditions[] = {
    {"float_greater_above", "float", "greater", 0.5f, "-100", 0.6f, true},
    {"float_greater_equal", "float", "greater", 0.5f, "-100", 0.5f, false},
    {"float_less_below", "float", "less", 0.11f, "100", 0.1f, true},
    {"float_less_above", "float", "less", 0.11f, "100", 0.2f, false},
    {"int_equals", "int", "equals", 2.f, "0", 2.f, true},
    {"int_equals_other", "int", "equals", 2.f, "0", 3.f, false},
    {"int_not_equal", "int", "not_equal", 2.f, "2", 3.f, true},
    {"int_not_equal_same", "int", "not_equal", 2.f, "2", 2.f, false},
    {"int_greater", "int", "greater", 4.f, "0", 5.f, true},
    {"bool_if_not_false", "bool", "if_not", 0.f, "true", 0.f, true},
    {"bool_if_not_true", "bool", "if_not", 0.f, "true", 1.f, false},
};

class Condition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Condition, decides_whether_the_transition_fires) {
    const ConditionCase& c = GetParam();
    // Builds a controller with one transition from a to b, guarded by the condition under test. No
    // default state is given, so the machine starts in a, the first one listed.
    std::string text = std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type + R"(", "default": )" +
                       c.start + R"(}],
        "states": [{"name": "a"}, {"name": "b"}],
        "transitions": [{"from": "a", "to": "b", "conditions": [{"param": "p", "mode": ")" + c.mode +
                       R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}";
    std::string err;
    ASSERT_TRUE(add_animator_controller_text(std::string("cond_") + c.name, text, err)) << err;
    World world;
    auto* a = world.create_object("A")->add_component<Animator>();
    a->controller = std::string("cond_") + c.name;
    // Two frames, because a transition fired by the start value would show only on the second.
    world.step(kFrameDt);
    world.step(kFrameDt);
    ASSERT_TRUE(a->current_state().is_name("a")) << "the start value must not fire it";
    // The setter has to match the declared type, as a mistyped one is ignored and the case would
    // then test the start value.
    if (std::string(c.type) == "float") a->set_float("p", c.value);
    else if (std::string(c.type) == "int") a->set_integer("p", static_cast<int>(c.value));
    else a->set_bool("p", c.value != 0.f);
    world.step(kFrameDt);
    world.step(kFrameDt);
    EXPECT_EQ(a->current_state().is_name("b"), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Modes, Condition, ::testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- clips, files and failures ----

TEST(AnimatorClips, a_state_with_a_clip_plays_it_on_the_objects_clip_player) {
    std::string err;
    // The clip names must match the names given to the AnimationClips below, including upper and
    // lower case. State names are separate and appear only in the state checks.
    ASSERT_TRUE(add_animator_controller_text("clip_states", R"({
        "parameters": [{"name": "go", "type": "bool"}],
        "states": [{"name": "rest", "clip": "Idle", "loop": true},
                   {"name": "walk", "clip": "Walk", "loop": true, "speed": 2}],
        "transitions": [{"from": "rest", "to": "walk", "duration": 0.5,
                         "conditions": [{"param": "go", "mode": "if"}]}]})", err)) << err;
    World world;
    GameObject* o = world.create_object("Soldier");
    auto* clips = o->add_component<Animation>();
    AnimationClip idle, walk;
    idle.name = "Idle";
    idle.loop = true;
    walk.name = "Walk";
    walk.loop = true;
    clips->clips = {idle, walk};
    auto* a = o->add_component<Animator>();
    a->controller = "clip_states";
    world.step(kFrameDt);
    EXPECT_TRUE(clips->is_playing("Idle"));
    // The player reacts in the same frame as the decision, so one step is enough here, unlike the
    // two needed before current_state changes.
    a->set_bool("go", true);
    world.step(kFrameDt);
    EXPECT_TRUE(clips->is_playing("Walk")) << "fading in with the transition";
    EXPECT_EQ(clips->speed("Walk"), 2.f);
    // The fade takes 0.5 s, or 30 frames. 40 leave room for it to finish and for the new state to
    // show.
    for (int i = 0; i < 40; ++i) world.step(kFrameDt);
    EXPECT_FALSE(clips->is_playing("Idle"));
    EXPECT_TRUE(a->current_state().is_name("walk"));
}

TEST(AnimatorFiles, a_controller_loads_from_the_content_folder_through_scene_data) {
    World world;
    std::string err;
    // Parsing only yields a description. The objects and the Animator come into being in
    // load_scene_desc below.
    auto desc = Assets::instance().parse_scene_text("animator_scene", R"({"objects": [
        {"name": "Soldier", "components": [{"type": "Animator", "controller": "example_soldier", "speed": 1}]}]})",
                                                    err);
    ASSERT_TRUE(desc) << err;
    ASSERT_TRUE(world.load_scene_desc(*desc, &err)) << err;
    auto* a = world.find("Soldier")->get_component<Animator>();
    ASSERT_TRUE(a->has_controller());
    // Read with no step in between, so loading the scene must already leave the default state
    // visible.
    EXPECT_TRUE(a->current_state().is_tag("idle_tag"));
    a->set_bool("running", true);
    a->set_float("mover_speed", 0.2f);
    for (int i = 0; i < 20; ++i) world.step(kFrameDt);
    EXPECT_TRUE(a->current_state().is_name("run_state"));
    a->set_trigger("being_hit");
    // The usual two frames: one for the trigger to be taken, one for the state to show.
    world.step(kFrameDt);
    world.step(kFrameDt);
    EXPECT_TRUE(a->current_state().is_tag("hit_tag"));
}

TEST(AnimatorFiles, a_missing_or_malformed_controller_logs_one_line_and_stays_idle) {
    // `file` and `what` are fragments that must both appear in the single log line.
    struct Case {
        const char* controller;
        const char* file;
        const char* what;
    };
    const Case cases[] = {
        {"no_such_controller", "controllers/no_such_controller.json", "no such file"},
        {"test_malformed", "controllers/test_malformed.json", "transition 0: unknown state 'sprint'"},
        {"", "", "no controller named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        World world;
        LogCapture logs;
        auto* a = world.create_object("Idle")->add_component<Animator>();
        a->controller = c.controller;
        // The setters and play are called before the first frame, so they too have to cope with a
        // controller that does not load, without logging lines of their own.
        a->set_bool("running", true);
        a->set_trigger("hit");
        a->play("run");
        for (int i = 0; i < 5; ++i) world.step(kFrameDt);
        EXPECT_FALSE(a->has_controller());
        EXPECT_EQ(a->current_state().state, nullptr);
        EXPECT_FALSE(a->current_state().is_name("run"));
        // The value set above is not kept, as there is no declared parameter to hold it.
        EXPECT_FALSE(a->get_bool("running"));
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find("Animator 'Idle'"), std::string::npos);
        EXPECT_NE(logs.lines()[0].find(c.file), std::string::npos) << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find(c.what), std::string::npos) << logs.lines()[0];
    }
}

}  // namespace

VARNOK_REGISTER(StateReader) {}
