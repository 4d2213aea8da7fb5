/*
 * Runs coroutines on Waiter components and checks when they resume, in what order, and that
 * stopped ones stay stopped. start_routine runs a routine to its first wait at once; after that it
 * moves on inside world.step, which the fixture's frames(n) calls with 1/60 s. Routines report
 * through counters on the component or through vectors that the test lends by pointer, which must
 * be set before a routine writes to them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"

using namespace engine;

namespace {

struct Waiter : Component {
    int stage = 0;
    double finished_at = -1;
    Routine wait_then_finish(float s) {
        stage = 1;
        co_await wait_seconds(s);
        stage = 2;
        finished_at = world().time().time;
    }
    Routine realtime(float s) {
        co_await wait_seconds_realtime(s);
        stage = 9;
    }
    Routine frames() {
        for (int i = 0; i < 3; ++i) {
            co_await next_frame();
            ++stage;
        }
    }
    Routine child() { co_await wait_seconds(0.1f); stage += 10; }
    // Adds its 100 after the child's 10, so a stage of 110 shows that both ran to the end.
    Routine parent() {
        co_await child();
        stage += 100;
    }
    int calls = 0;
    void ping() { ++calls; }

    std::vector<int>* order = nullptr;
    Routine after_seconds(int id, float s) {
        co_await wait_seconds(s);
        order->push_back(id);
    }
    Routine after_frame(int id) {
        co_await next_frame();
        order->push_back(id);
    }
    Routine after_flag(int id, const bool* flag) {
        co_await wait_until([flag] { return *flag; });
        order->push_back(id);
    }
    // -1 tells the invoked call apart from the routine ids, which are positive where this is used.
    void log_call() { order->push_back(-1); }
    // Logs its id at every resume; `kind` says what it waits on between them.
    enum Kind { kFrames, kClock, kFlag, kChildFrames };
    std::vector<int>* log = nullptr;
    std::int64_t logged_at = -1;
    Routine child_frames(int id) {
        for (int i = 0; i < 2; ++i) {
            co_await next_frame();
            log->push_back(id);
        }
    }
    Routine logging(int id, Kind kind, const bool* flag) {
        for (;;) {
            switch (kind) {
                case kFrames: co_await next_frame(); break;
                case kClock: co_await wait_seconds(0.03f); break;
                case kFlag:
                    // While the flag stays true, a wait on the flag alone could pass again within
                    // the same frame. Comparing the frame count allows one log entry per frame.
                    co_await wait_until([this, flag] { return *flag && world().time().frame_count != logged_at; });
                    logged_at = world().time().frame_count;
                    break;
                case kChildFrames: co_await child_frames(id); break;
            }
            log->push_back(id);
        }
    }
    // Stops `victim` from inside its own resume, or from a routine it starts.
    Waiter* victim = nullptr;
    std::uint64_t victim_id = 0;
    bool from_child = false;
    int kept_alive = 0;  // locals of a live frame: a stopped frame lets go at once
    // Counts itself in and out, so kept_alive shows whether the coroutine frame holding it still
    // exists.
    struct Keep {
        int* n;
        explicit Keep(int* n) : n(n) { ++*n; }
        ~Keep() { --*n; }
    };
    // Stops the victim before its own first wait. start_routine runs that far at once, so the stop
    // happens while the victim is still in the middle of its resume.
    Routine stopper() {
        victim->stop_routine(victim_id);
        co_await next_frame();
    }
    Routine stops_itself_later() {
        Keep keep(&kept_alive);
        co_await next_frame();
        ++stage;
        if (from_child) start_routine(stopper());
        else stop_routine(victim_id);
        // Stopping does not cut off code that is already running; the routine goes on to this
        // wait, and its frame is released here.
        co_await next_frame();
        ++stage;  // never reached
    }
    long long ticks = 0;
    Routine tick_forever() {
        for (;;) {
            // Counts before the wait, so starting the routine already adds one tick.
            ++ticks;
            co_await next_frame();
        }
    }
};

}  // namespace

VARNOK_REGISTER(Waiter) { reg.handler("ping", &Waiter::ping).handler("log_call", &Waiter::log_call); }

class Routines : public ::testing::Test {
protected:
    World world;
    Waiter* w = world.create_object("w")->add_component<Waiter>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.f / 60);
    }
};

TEST_F(Routines, a_scaled_wait_holds_while_paused_and_ends_after_its_scaled_time) {
    w->start_routine(w->wait_then_finish(0.4f));
    EXPECT_EQ(w->stage, 1) << "a routine runs to its first wait at once";
    frames(6);  // 0.1 s
    world.set_time_scale(0.f);
    frames(120);
    EXPECT_EQ(w->stage, 1);
    // Game time stands still during the pause, so this is also the time at which the pause began.
    double resumed_at = world.time().time;
    world.set_time_scale(1.f);
    // 6 + 17 frames make 0.383 s of the 0.4 s wait; two more make 0.417 s.
    frames(17);  // 0.1 + 0.283 s
    EXPECT_EQ(w->stage, 1);
    frames(2);
    EXPECT_EQ(w->stage, 2);
    // 0.1 s had passed before the pause, which leaves 0.3 s. The resume falls on a frame, so it
    // can be up to one frame late.
    EXPECT_NEAR(w->finished_at - resumed_at, 0.3, 1.f / 60 + 1e-6);
}

TEST_F(Routines, a_realtime_wait_ignores_the_time_scale) {
    world.set_time_scale(0.f);
    w->start_routine(w->realtime(0.5f));
    // 29 frames are 0.483 s of real time and 31 are 0.517 s, either side of the 0.5 s wait.
    frames(29);
    EXPECT_EQ(w->stage, 0);
    frames(2);
    EXPECT_EQ(w->stage, 9);
}

TEST_F(Routines, next_frame_resumes_once_per_frame_and_children_finish_before_parents) {
    w->start_routine(w->frames());
    frames(1);
    EXPECT_EQ(w->stage, 1);
    frames(5);
    // The loop has three waits, so five more frames add just two.
    EXPECT_EQ(w->stage, 3);
    w->stage = 0;
    w->start_routine(w->parent());
    // Five frames are 0.083 s, short of the child's 0.1 s; seven are 0.117 s.
    frames(5);
    EXPECT_EQ(w->stage, 0);
    frames(2);
    EXPECT_EQ(w->stage, 110);
}

TEST_F(Routines, deactivation_and_destruction_end_routines) {
    w->start_routine(w->wait_then_finish(0.1f));
    w->game_object().set_active(false);
    frames(20);
    EXPECT_EQ(w->stage, 1);
    w->game_object().set_active(true);
    frames(20);
    EXPECT_EQ(w->stage, 1) << "a stopped routine does not come back";
    w->start_routine(w->wait_then_finish(0.1f));
    // The new routine is still waiting when its component goes, and the frames below run well past
    // its 0.1 s.
    world.destroy(&w->game_object());
    frames(20);  // must not touch the destroyed component
}

TEST_F(Routines, invoke_calls_the_named_method_after_game_time_and_can_be_cancelled) {
    w->invoke("ping", 0.4f);
    frames(23);
    EXPECT_EQ(w->calls, 0);
    frames(2);
    EXPECT_EQ(w->calls, 1);
    w->invoke("ping", 0.1f);
    EXPECT_TRUE(w->is_invoking("ping"));
    w->cancel_invoke("ping");
    frames(20);
    EXPECT_EQ(w->calls, 1);
    // The routine reaches stage 1 inside start_routine and is stopped while waiting, so stage 2
    // must not follow.
    w->stop_routine(w->start_routine(w->wait_then_finish(0.05f)));
    frames(10);
    EXPECT_EQ(w->stage, 1);
}

TEST_F(Routines, due_routines_and_calls_run_in_creation_order_whatever_they_wait_on) {
    std::vector<int> order;
    bool flag = false;
    w->order = &order;
    w->start_routine(w->after_seconds(1, 0.01f));
    w->start_routine(w->after_frame(2));
    w->start_routine(w->after_flag(3, &flag));
    w->invoke("log_call", 0.f);
    w->start_routine(w->after_seconds(4, 0.f));
    w->start_routine(w->after_frame(5));
    w->start_routine(w->after_seconds(6, 0.5f));  // not due yet
    w->start_routine(w->after_seconds(7, 0.005f));
    flag = true;
    frames(1);
    // Waits of 0, 0.005 and 0.01 s all end within the first frame of 0.0167 s. Routine 7 is due
    // before routine 1 by the clock but was created later, so it still runs last.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, -1, 4, 5, 7}));
    frames(30);
    EXPECT_EQ(order.back(), 6);
    EXPECT_EQ(order.size(), 8u);
}

TEST_F(Routines, many_stopped_and_finished_routines_leave_the_running_ones_alone) {
    // Enough ended routines that their states are swept from every queue.
    std::vector<int> order;
    bool flag = false;
    w->order = &order;
    auto* other = world.create_object("other")->add_component<Waiter>();
    other->order = &order;
    std::uint64_t ticker = w->start_routine(w->tick_forever());
    for (int round = 0; round < 5; ++round) {
        std::vector<std::uint64_t> ids;
        for (int i = 0; i < 100; ++i) {
            ids.push_back(other->start_routine(other->after_seconds(i, 10.f)));
            ids.push_back(other->start_routine(other->after_flag(i, &flag)));
            // Not kept in ids, so these are left to finish and log 1000, while the clock and flag
            // routines beside them are stopped.
            other->start_routine(other->after_frame(1000));
        }
        for (auto id : ids) other->stop_routine(id);
        frames(2);
    }
    // 500 copies of 1000: five rounds of 100 frame routines, with no id from a stopped one.
    EXPECT_EQ(order, std::vector<int>(500, 1000));
    // One tick at the start and two frames in each of five rounds: 1 + 10.
    EXPECT_EQ(w->ticks, 11);
    // Would release a flag routine that had survived its stop.
    flag = true;
    world.destroy(&other->game_object());
    // 700 frames are 11.7 s, beyond the 10 s waits.
    frames(700);  // past every clock: nothing stopped comes back
    EXPECT_EQ(order.size(), 500u);
    EXPECT_EQ(w->ticks, 711);
    w->stop_routine(ticker);
    frames(1);
    EXPECT_EQ(w->ticks, 711);
}

TEST_F(Routines, routines_waiting_on_frames_clocks_flags_and_children_resume_in_creation_order_every_frame) {
    // Frame after frame, routines that stay in the frame queue interleave with
    // ones that come due from a clock, a flag or a child routine, and with ones
    // started mid-run.
    std::vector<int> log;
    bool flag = false;
    std::vector<Waiter*> ws;
    auto start = [&](int id, Waiter::Kind kind) {
        // A component for each routine lets one be ended by deactivating its object, and gives
        // each flag wait its own logged_at.
        auto* c = world.create_object("r")->add_component<Waiter>();
        c->log = &log;
        c->start_routine(c->logging(id, kind, &flag));
        ws.push_back(c);
    };
    const Waiter::Kind kinds[] = {Waiter::kFrames, Waiter::kClock, Waiter::kFrames, Waiter::kFlag,
                                  Waiter::kChildFrames, Waiter::kFrames, Waiter::kClock};
    for (int i = 0; i < 7; ++i) start(i, kinds[i]);
    std::vector<int> seen(9, 0);
    for (int f = 0; f < 40; ++f) {
        // True in frames 0, 3 and so on up to 39, which makes 14 frames.
        flag = f % 3 == 0;
        if (f == 10) start(7, Waiter::kFrames);
        if (f == 20) start(8, Waiter::kChildFrames);
        if (f == 25) ws[2]->game_object().set_active(false);  // ends routine 2
        log.clear();
        frames(1);
        // Equal neighbours pass as sorted, which matters because a child and its parent can log
        // the same id in one frame.
        EXPECT_TRUE(std::is_sorted(log.begin(), log.end())) << "frame " << f;
        for (int id : log) ++seen[static_cast<std::size_t>(id)];
        bool two = std::find(log.begin(), log.end(), 2) != log.end();
        EXPECT_EQ(two, f < 25) << "frame " << f;
    }
    EXPECT_EQ(seen[0], 40);
    EXPECT_EQ(seen[5], 40);
    EXPECT_EQ(seen[7], 30);
    // Deactivated ahead of the step for frame 25, it logged in frames 0 to 24.
    EXPECT_EQ(seen[2], 25);
    // One frame of 0.0167 s does not cover the 0.03 s wait, but two do.
    EXPECT_NEAR(seen[1], 40 / 2, 1);  // every other frame at 60 per second
    EXPECT_NEAR(seen[3], 40 / 3, 1);
    // The child logs each frame, and its parent once more as the child ends.
    EXPECT_EQ(seen[4], 60);
    // Running from frame 20, it logs 20 entries from children and 10 from the parent.
    EXPECT_EQ(seen[8], 30);
}

TEST_F(Routines, a_routine_stopped_inside_its_own_resume_ends_when_it_suspends) {
    // By itself, or by a routine it starts; either way its frame goes as it
    // suspends, and it is never resumed again.
    for (bool from_child : {false, true}) {
        SCOPED_TRACE(from_child ? "stopped by a routine it started" : "stopped by itself");
        w->stage = 0;
        w->victim = w;
        w->from_child = from_child;
        // The id is stored after the routine has already run to its first wait. That is early
        // enough, because it is first read when the routine resumes in the next step.
        w->victim_id = w->start_routine(w->stops_itself_later());
        EXPECT_EQ(w->kept_alive, 1);
        frames(1);
        EXPECT_EQ(w->stage, 1);
        EXPECT_EQ(w->kept_alive, 0) << "the stopped frame let go of its locals";
        frames(3);
        EXPECT_EQ(w->stage, 1);
    }
}
