#include <gtest/gtest.h>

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
    void log_call() { order->push_back(-1); }
    long long ticks = 0;
    Routine tick_forever() {
        for (;;) {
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
    double resumed_at = world.time().time;
    world.set_time_scale(1.f);
    frames(17);  // 0.1 + 0.283 s
    EXPECT_EQ(w->stage, 1);
    frames(2);
    EXPECT_EQ(w->stage, 2);
    EXPECT_NEAR(w->finished_at - resumed_at, 0.3, 1.f / 60 + 1e-6);
}

TEST_F(Routines, a_realtime_wait_ignores_the_time_scale) {
    world.set_time_scale(0.f);
    w->start_routine(w->realtime(0.5f));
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
    EXPECT_EQ(w->stage, 3);
    w->stage = 0;
    w->start_routine(w->parent());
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
            other->start_routine(other->after_frame(1000));
        }
        for (auto id : ids) other->stop_routine(id);
        frames(2);
    }
    EXPECT_EQ(order, std::vector<int>(500, 1000));
    EXPECT_EQ(w->ticks, 11);
    flag = true;
    world.destroy(&other->game_object());
    frames(700);  // past every clock: nothing stopped comes back
    EXPECT_EQ(order.size(), 500u);
    EXPECT_EQ(w->ticks, 711);
    w->stop_routine(ticker);
    frames(1);
    EXPECT_EQ(w->ticks, 711);
}
