#pragma once
// Resumable routines: C++20 coroutines owned by a component, stepped once per
// frame after update. Waits say whether they count scaled or real time.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
struct RoutineState;
// The routine being resumed right now (set by the scheduler).
inline RoutineState*& current_routine() {
    static RoutineState* s = nullptr;
    return s;
}
void wait_frames(RoutineState* s, std::coroutine_handle<> h);
void wait_scaled(RoutineState* s, std::coroutine_handle<> h, double seconds);
void wait_real(RoutineState* s, std::coroutine_handle<> h, double seconds);
void wait_pred(RoutineState* s, std::coroutine_handle<> h, std::function<bool()> pred);
void routine_finished(RoutineState* s);
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) detail::routine_finished(p.state);
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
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
        h_.promise().state = detail::current_routine();
        return h_;
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { detail::wait_frames(detail::current_routine(), h); }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        if (realtime) detail::wait_real(detail::current_routine(), h, seconds);
        else detail::wait_scaled(detail::current_routine(), h, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<> h) { detail::wait_pred(detail::current_routine(), h, pred); }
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
