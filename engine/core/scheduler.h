#pragma once
// The world's routine scheduler: every routine and scheduled call, the queues
// of what each one waits for, and the frame's routine step. Only the world
// includes this; components reach it through their world.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/message.h"
#include "engine/core/routine.h"

namespace engine {

class Component;

// Clocks and due times meet within this much, so a wait that float steps
// reach to the last bit is not put off a frame.
inline constexpr double kTimeEpsilon = 1e-6;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine to its first wait at once (the owner is live and active).
    std::uint64_t start(Component& owner, Routine r);
    void stop(Component& owner, std::uint64_t id);
    void stop_all(Component& owner);
    // Calls `message` on the owner at game time `until`, then every `repeat` seconds if above 0.
    void invoke(Component& owner, MessageId message, double until, float repeat);
    // Every pending call of `message` (all calls when -1).
    void cancel_invoke(Component& owner, MessageId message);
    bool is_invoking(const Component& owner, MessageId message) const;

    // A new frame: what waited for a frame during the last one is due in this one.
    void begin_frame();
    // The frame's routine step at game time `time` and real time `realtime`.
    void run(double time, double realtime);
    // Lets go of ended states once they are many (never during the step).
    void trim();
    // Ends every state at once (the world's teardown).
    void clear();

private:
    // A routine or call waiting on a clock: a heap by due time, then creation.
    struct Timed {
        double until;
        std::uint64_t id;
        detail::RoutineCore* state;
    };
    // A routine waiting for a frame or a predicate; the id is kept beside it so
    // ordering never touches the state.
    struct Queued {
        std::uint64_t id;
        detail::RoutineCore* state;
    };
    // A routine that waited for a frame during a routine step, with where it goes
    // on: its frame is fetched without waiting for its state.
    struct Walker {
        std::uint64_t id;
        detail::RoutineCore* state;
        std::coroutine_handle<> resume;
    };
    static bool later(const Timed& a, const Timed& b);
    static bool by_id(const Queued& a, const Queued& b);

    // Puts a routine that has just stopped at a wait into the queue of that wait.
    void schedule(detail::RoutineCore* s);
    void after_resume(detail::RoutineCore* s);
    void end_state(detail::RoutineCore* s);
    void drop_done_states();

    std::vector<std::unique_ptr<detail::RoutineState>> scheduled_;  // owns every routine and call
    std::vector<Walker> frame_next_, walk_;  // waited for a frame during the last routine step, in creation order
    std::vector<Queued> frame_wait_;  // waiting for the next frame, arrived otherwise
    std::vector<Queued> frame_due_;   // due at this frame's routine step
    std::vector<Queued> pred_wait_;
    std::vector<Queued> others_;
    std::vector<Walker> others_next_;
    std::vector<Timed> scaled_wait_, real_wait_;
    std::size_t done_states_ = 0;
    bool in_scheduled_ = false;
    std::uint64_t next_routine_id_ = 1;
};

}  // namespace engine
