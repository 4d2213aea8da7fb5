/*
 * Drives the process-wide input singleton through whole world steps and checks what it reports
 * frame by frame. A test queues raw touch or key events, steps the world so that the registered
 * input system takes them in, and then reads touches, keys and the mouse; events queued before a
 * step show up in that step or later ones. The recurring rule is that one touch or key shows a
 * single transition per frame, so crowded events spread over the following frames in order. Since
 * the singleton outlives each test, the fixture resets it before and after, and table-driven tests
 * also reset it between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_system.h"

using namespace engine;

namespace {

enum class Ev { Down, Move, Up };
struct TouchEvent {
    Ev kind;
    int id;
    vec2 position;
};

const char* phase_name(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// "id:Phase" for every touch, in order.
std::string describe_touches() {
    // No touches give an empty string; two give, for example, "0:Stationary 1:Moved", so one
    // comparison checks ids, phases and order together.
    std::string s;
    for (auto& t : Input::instance().touches()) {
        if (!s.empty()) s += ' ';
        s += std::to_string(t.id) + ':' + phase_name(t.phase);
    }
    return s;
}

class InputFrames : public ::testing::Test {
protected:
    void SetUp() override {
        Input::instance().reset();
        world.add_system(&input_system, -100);
    }
    void TearDown() override {
        // The world was given a pointer to input_system, and that member, declared after world, is
        // destroyed first. Detaching it here keeps the world from holding a pointer to a dead
        // system.
        world.remove_system(&input_system);
        Input::instance().reset();
    }
    // Passes the events on in list order without stepping the world, so everything in one call
    // lands between the same two frames.
    void inject(const std::vector<TouchEvent>& events) {
        auto& in = Input::instance();
        for (auto& e : events) {
            if (e.kind == Ev::Down) in.touch_down(e.id, e.position);
            else if (e.kind == Ev::Move) in.touch_move(e.id, e.position);
            else in.touch_up(e.id, e.position);
        }
    }
    void frame() { world.step(1.f / 60); }

    World world;
    InputSystem input_system;
};

}  // namespace

TEST_F(InputFrames, touch_down_drag_up_reports_phase_position_and_movement_per_frame) {
    struct Frame {
        std::vector<TouchEvent> events;
        const char* phases;
        vec2 position;
        vec2 delta;
    };
    // The rows are one continuous gesture, each starting from the state the row before left, so
    // they can't be reordered. Movement is measured from the last frame's position, not from the
    // last event: two moves from (100, 100) by way of (110, 95) to (120, 90) give (20, -10). The
    // release moves too, from (121, 90) to (125, 92), hence (4, 2).
    const Frame frames[] = {
        {{{Ev::Down, 0, {100, 100}}}, "0:Began", {100, 100}, {0, 0}},
        {{}, "0:Stationary", {100, 100}, {0, 0}},
        {{{Ev::Move, 0, {110, 95}}, {Ev::Move, 0, {120, 90}}}, "0:Moved", {120, 90}, {20, -10}},
        {{{Ev::Move, 0, {121, 90}}}, "0:Moved", {121, 90}, {1, 0}},
        {{}, "0:Stationary", {121, 90}, {0, 0}},
        {{{Ev::Up, 0, {125, 92}}}, "0:Ended", {125, 92}, {4, 2}},
    };
    auto& in = Input::instance();
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        inject(frames[i].events);
        frame();
        EXPECT_EQ(describe_touches(), frames[i].phases);
        // An assertion that stops the test, because the lines below read touch 0 and need it to
        // exist.
        ASSERT_EQ(in.touch_count(), 1);
        EXPECT_EQ(in.touch(0).position, frames[i].position);
        EXPECT_EQ(in.touch(0).delta_position, frames[i].delta);
        EXPECT_EQ(in.mouse_position(), frames[i].position);
        // The mouse button mirrors touch 0: pressed in the first row only, released in the last
        // only, and held in all rows but the last, so the release frame already counts as not
        // held.
        EXPECT_EQ(in.get_mouse_button_down(0), i == 0);
        EXPECT_EQ(in.get_mouse_button_up(0), i + 1 == std::size(frames));
        EXPECT_EQ(in.get_mouse_button(0), i + 1 < std::size(frames));
    }
    frame();
    EXPECT_EQ(in.touch_count(), 0) << "an ended touch is gone on the next frame";
    EXPECT_FALSE(in.get_mouse_button(0));
    EXPECT_EQ(in.mouse_position(), vec2(125, 92)) << "the mouse stays where the touch left";
}

TEST_F(InputFrames, no_transition_is_lost_when_events_crowd_into_one_frame) {
    struct Case {
        const char* name;
        // Must have at least as many entries as phases, whose size sets the number of frames;
        // quiet frames are written as empty lists.
        std::vector<std::vector<TouchEvent>> events;  // per frame
        std::vector<const char*> phases;              // per frame
    };
    const vec2 a{10, 10}, b{30, 40};
    // Each transition takes a frame of its own: down, up, down, up queued together read Began,
    // Ended, Began, Ended over four frames, and the fifth is empty. Moves add no frame: one queued
    // behind a waiting down is folded into the new touch's Began, so the frame after is
    // Stationary. A move from a to b and back to a leaves no net change, so it is Stationary as
    // well.
    const Case cases[] = {
        {"a tap between two frames",
         {{{Ev::Down, 0, a}, {Ev::Up, 0, a}}, {}, {}},
         {"0:Began", "0:Ended", ""}},
        {"two taps between two frames",
         {{{Ev::Down, 0, a}, {Ev::Up, 0, a}, {Ev::Down, 0, b}, {Ev::Up, 0, b}}, {}, {}, {}, {}},
         {"0:Began", "0:Ended", "0:Began", "0:Ended", ""}},
        {"up and down again between two frames",
         {{{Ev::Down, 0, a}}, {{Ev::Up, 0, a}, {Ev::Down, 0, b}}, {}, {}},
         {"0:Began", "0:Ended", "0:Began", "0:Stationary"}},
        {"a second down without an up ends the first touch",
         {{{Ev::Down, 0, a}}, {{Ev::Down, 0, b}}, {}},
         {"0:Began", "0:Ended", "0:Began"}},
        {"a move behind a waiting down is kept for the new touch",
         {{{Ev::Down, 0, a}, {Ev::Up, 0, a}, {Ev::Down, 0, a}, {Ev::Move, 0, b}}, {}, {}, {}},
         {"0:Began", "0:Ended", "0:Began", "0:Stationary"}},
        {"a move that comes back is stationary",
         {{{Ev::Down, 0, a}}, {{Ev::Move, 0, b}, {Ev::Move, 0, a}}},
         {"0:Began", "0:Stationary"}},
        {"moves and ups of unknown touches are dropped",
         {{{Ev::Move, 3, a}, {Ev::Up, 4, a}}, {}},
         {"", ""}},
        {"two fingers keep their order and their own phases",
         {{{Ev::Down, 0, a}, {Ev::Down, 1, b}}, {{Ev::Move, 1, a}}, {{Ev::Up, 0, a}}, {}},
         {"0:Began 1:Began", "0:Stationary 1:Moved", "0:Ended 1:Stationary", "1:Stationary"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end with touch 0 still down; without this reset the next case's first down
        // would count as a second down.
        Input::instance().reset();
        for (std::size_t f = 0; f < c.phases.size(); ++f) {
            inject(c.events[f]);
            frame();
            EXPECT_EQ(describe_touches(), c.phases[f]) << "frame " << f + 1;
        }
    }
    // The last position of a begun-again touch is its latest one.
    Input::instance().reset();
    inject({{Ev::Down, 0, a}, {Ev::Up, 0, a}, {Ev::Down, 0, a}, {Ev::Move, 0, b}});
    // The three frames show Began, Ended and the second Began. The touch is read in that third
    // frame, where it must already be at b although its down was at a.
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(Input::instance().touch_count(), 1);
    EXPECT_EQ(Input::instance().touch(0).position, b);
}

TEST_F(InputFrames, keys_report_held_pressed_and_released_frames) {
    enum class K { Down, Up };
    struct Case {
        const char* name;
        std::vector<std::vector<K>> events;  // per frame, all on "space"
        std::vector<const char*> states;     // per frame: H held, D down this frame, U up this frame
    };
    // In the release frame a key reads "U" without "H". Up and down queued together while the key
    // is held therefore give "U" first and "HD" one frame later, so neither edge hides the other.
    const Case cases[] = {
        {"press, hold, release", {{K::Down}, {}, {K::Up}, {}}, {"HD", "H", "U", ""}},
        {"a quick press between two frames", {{K::Down, K::Up}, {}, {}}, {"HD", "U", ""}},
        {"a repeated down while held is no new press", {{K::Down}, {K::Down}, {}}, {"HD", "H", "H"}},
        {"release and press again between two frames", {{K::Down}, {K::Up, K::Down}, {}, {}}, {"HD", "U", "HD", "H"}},
        {"an up without a down does nothing", {{K::Up}}, {""}},
    };
    auto& in = Input::instance();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        in.reset();
        for (std::size_t f = 0; f < c.states.size(); ++f) {
            for (K k : c.events[f]) k == K::Down ? in.key_down("space") : in.key_up("space");
            frame();
            // The letters are added in the fixed order H, D, U, which the expected strings must
            // follow.
            std::string s;
            if (in.get_key("space")) s += 'H';
            if (in.get_key_down("space")) s += 'D';
            if (in.get_key_up("space")) s += 'U';
            EXPECT_EQ(s, c.states[f]) << "frame " << f + 1;
            EXPECT_FALSE(in.get_key("a")) << "other keys stay up";
        }
    }
}

TEST_F(InputFrames, key_names_ignore_case_and_keys_are_independent) {
    auto& in = Input::instance();
    in.key_down("Left Shift");
    in.key_down("a");
    // Both the press and the release of "a" wait for the first frame, so the press shows there and
    // the release in the second, while the shift key stays held throughout.
    in.key_up("a");
    frame();
    EXPECT_TRUE(in.get_key("left shift"));
    EXPECT_TRUE(in.get_key_down("LEFT SHIFT"));
    EXPECT_TRUE(in.get_key_down("a"));
    frame();
    EXPECT_TRUE(in.get_key("left shift")) << "a held key outlasts another key's release";
    EXPECT_TRUE(in.get_key_up("a"));
}

TEST_F(InputFrames, reset_forgets_held_state_and_waiting_events) {
    auto& in = Input::instance();
    in.touch_down(0, {5, 5});
    in.touch_down(1, {6, 6});
    in.key_down("w");
    frame();
    ASSERT_EQ(in.touch_count(), 2);
    // These two events are still waiting when the reset comes, whereas the touches and "w" were
    // already taken in by a frame. The reset has to clear both kinds of state.
    in.touch_up(0, {5, 5});
    in.key_down("x");
    in.reset();
    // Read before any further frame: the reset takes effect at once, not at the next step.
    EXPECT_EQ(in.touch_count(), 0);
    EXPECT_FALSE(in.get_key("w"));
    EXPECT_FALSE(in.get_mouse_button(0));
    frame();
    EXPECT_EQ(in.touch_count(), 0) << "events injected before the reset are dropped";
    EXPECT_FALSE(in.get_key("x"));
    EXPECT_FALSE(in.get_key_up("w")) << "a reset key is not reported as released";
}

TEST_F(InputFrames, mouse_follows_touch_zero_only_and_screen_size_rejects_nonsense) {
    auto& in = Input::instance();
    // Touch 1 goes down first and alone, so a mouse that simply followed the first active touch
    // would be caught here.
    in.touch_down(1, {300, 200});
    frame();
    EXPECT_FALSE(in.get_mouse_button(0)) << "touch 1 is not the mouse";
    EXPECT_NE(in.mouse_position(), vec2(300, 200));
    in.touch_down(0, {40, 50});
    frame();
    EXPECT_TRUE(in.get_mouse_button(0));
    EXPECT_FALSE(in.get_mouse_button(1));
    EXPECT_FALSE(in.get_mouse_button_down(1));
    EXPECT_EQ(in.mouse_position(), vec2(40, 50));

    // Must exist before the bad index is read, so that the one line this logs is captured and
    // counted.
    LogCapture log;
    EXPECT_EQ(in.touch(5).id, -1) << "an index out of range gives an empty touch";
    EXPECT_EQ(log.lines().size(), 1u);

    EXPECT_EQ(in.screen_width(), 1280);
    EXPECT_EQ(in.screen_height(), 720);
    // One zero dimension is enough to have the call refused, and the old width stays.
    in.set_screen_size(0, 720);
    EXPECT_EQ(in.screen_width(), 1280);
    in.set_screen_size(1920, 1080);
    EXPECT_EQ(in.screen_width(), 1920);
    EXPECT_EQ(in.screen_height(), 1080);
    // Puts back the size asserted above, since the singleton is shared with whatever test runs
    // next.
    in.set_screen_size(1280, 720);
}
