#pragma once
// Resumable routines: C++20 coroutines owned by a component, stepped once per
// frame after update. Waits say whether they count scaled or real time.
#include <cassert>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
enum class RoutineWait : std::uint8_t { None, Frame, Scaled, Real, Pred };
// What a frame's routine step reads for every routine, at the front of its
// state; the rest (owner, clock, predicate, call target) is the scheduler's.
struct RoutineCore {
    std::coroutine_handle<> resume;  // where it goes on
    std::uint64_t id = 0;            // creation order of routines and calls alike
    RoutineWait wait = RoutineWait::None;
    bool running = false;  // in a resume outside the frame walk, or enclosing one (the walk's is resumption().routine)
    bool stop_requested = false;
    bool done = false;  // finished or stopped: never resumed again
    bool is_call = false;
    bool ended = false;  // its owner's count and its frame let go
};
struct RoutineState;  // the whole state (scheduler.cpp)
// The routine being resumed now and where its last wait stopped it. A wait
// writes here rather than into the routine's state, so the commonest one costs
// two stores; the scheduler reads it back when the resume returns.
struct Resumption {
    RoutineCore* routine = nullptr;
    std::coroutine_handle<> at;
    RoutineWait wait = RoutineWait::None;
};
inline Resumption& resumption() {
    static Resumption r;
    return r;
}
void wait_scaled(std::coroutine_handle<> h, double seconds);
void wait_real(std::coroutine_handle<> h, double seconds);
// The predicate lives in the awaiting frame for as long as the wait does.
void wait_pred(std::coroutine_handle<> h, const std::function<bool()>* pred);
// Routine frames and states come from per-thread blocks in size classes of a
// cache line, so the routines a frame steps lie together rather than among
// every other allocation; frees go back to the class for the next one.
void* routine_alloc(std::size_t bytes);
void routine_free(void* p, std::size_t bytes) noexcept;
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineCore* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t bytes) { return detail::routine_alloc(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept { detail::routine_free(p, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle handle() const { return h_; }
    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it as a child; the parent goes on when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
        h_.promise().continuation = parent;
        h_.promise().state = detail::resumption().routine;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept {
        detail::Resumption& r = detail::resumption();
        assert(r.routine && "next_frame awaited outside a routine started by start_routine");
        r.at = h;
        r.wait = detail::RoutineWait::Frame;
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        if (realtime) detail::wait_real(h, seconds);
        else detail::wait_scaled(h, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<> h) { detail::wait_pred(h, &pred); }
    void await_resume() const noexcept {}
};

// Resumes at the next frame's routine step.
inline NextFrame next_frame() { return {}; }
// Resumes once `s` seconds of game (scaled) time have passed; time scale 0 holds it.
inline WaitSeconds wait_seconds(float s) { return {s, false}; }
// Resumes once `s` seconds of real time have passed, whatever the time scale.
inline WaitSeconds wait_seconds_realtime(float s) { return {s, true}; }
// Resumes at the first routine step at which `pred` holds.
inline WaitUntil wait_until(std::function<bool()> pred) { return {std::move(pred)}; }

}  // namespace engine
