#include "engine/core/scheduler.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

// ---- routine and scheduled-call state ---------------------------------------

namespace detail {

// A routine's or scheduled call's whole state, one cache line: the hot part
// first, then what only waits, stops and calls look at.
struct RoutineState : RoutineCore {
    Component* owner = nullptr;  // valid while not done: destroying an owner ends its states
    Routine::Handle root;        // a routine's outermost frame
    double until = 0;            // a clock's due time
    const std::function<bool()>* pred = nullptr;
    MessageId message = -1;      // a call's method
    float repeat = 0;            // a call's period (0: once)

    ~RoutineState() {
        if (root) root.destroy();
    }
    // Beside the routines' frames, in creation order.
    static void* operator new(std::size_t bytes) { return routine_alloc(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { routine_free(p, bytes); }
};
static_assert(sizeof(RoutineState) <= 64, "a routine's state is one cache line");

namespace {
RoutineState* cold(RoutineCore* s) { return static_cast<RoutineState*>(s); }
Resumption& stopped_at(std::coroutine_handle<> h, RoutineWait w) {
    Resumption& r = resumption();
    assert(r.routine && "a routine wait awaited outside a routine started by start_routine");
    r.at = h;
    r.wait = w;
    return r;
}
}  // namespace

void wait_scaled(std::coroutine_handle<> h, double seconds) {
    cold(stopped_at(h, RoutineWait::Scaled).routine)->until = World::current().time().time + seconds;
}
void wait_real(std::coroutine_handle<> h, double seconds) {
    cold(stopped_at(h, RoutineWait::Real).routine)->until = World::current().time().realtime_since_startup + seconds;
}
void wait_pred(std::coroutine_handle<> h, const std::function<bool()>* pred) {
    cold(stopped_at(h, RoutineWait::Pred).routine)->pred = pred;
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log_error(std::string("routine failed: ") + e.what());
    } catch (...) {
        log_error("routine failed");
    }
}

using detail::RoutineCore;
using detail::RoutineState;
using detail::RoutineWait;
using detail::cold;

namespace {

// Whether a routine is inside a resume now: the innermost one, or one whose
// resume encloses it (a routine that started another).
bool is_running(const RoutineCore* s) { return s->running || detail::resumption().routine == s; }

// Takes what the resume that just returned left: where the routine stopped
// and on what (None: finished, or suspended on something not a routine wait,
// when it keeps its place).
void note_stop(RoutineCore* s, const detail::Resumption& r) {
    s->wait = r.wait;
    if (r.wait != RoutineWait::None) s->resume = r.at;
}

// Resumes a routine anywhere but in the frame walk (at its start, a clock, a
// predicate, a call inside another routine's resume), saving and restoring
// the one it may be inside.
void resume_state(RoutineCore* s) {
    detail::Resumption& r = detail::resumption();
    RoutineCore* outer = r.routine;
    bool outer_running = outer && outer->running;
    if (outer) outer->running = true;
    r.routine = s;
    r.wait = RoutineWait::None;
    s->running = true;
    s->resume.resume();
    s->running = false;
    note_stop(s, r);
    r.routine = outer;
    r.wait = RoutineWait::None;
    if (outer) outer->running = outer_running;
}
}  // namespace

bool Scheduler::later(const Timed& a, const Timed& b) {
    return a.until != b.until ? a.until > b.until : a.id > b.id;
}
bool Scheduler::by_id(const Queued& a, const Queued& b) { return a.id < b.id; }

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::clear() { scheduled_.clear(); }

// ---- routines ------------------------------------------------------------------
// Each waiting routine sits in the one queue of what it waits for: the next
// frame, a clock (a heap by due time) or a predicate. A frame looks only at what
// is due, so a routine waiting on time costs nothing until then. Routines that
// wait for frame after frame stay in one list in creation order, which each
// routine step walks and compacts in place; only arrivals need sorting.

std::uint64_t Scheduler::start(Component& owner, Routine r) {
    auto st = std::make_unique<RoutineState>();
    st->id = next_routine_id_++;
    st->owner = &owner;
    st->root = r.release();
    st->root.promise().state = st.get();
    st->resume = st->root;
    RoutineState* raw = st.get();
    scheduled_.push_back(std::move(st));
    ++owner.scheduled_count_;
    std::uint64_t id = raw->id;
    resume_state(raw);  // runs to its first wait at once
    after_resume(raw);
    return id;
}

void Scheduler::schedule(RoutineCore* s) {
    switch (s->wait) {
        case RoutineWait::Frame: frame_wait_.push_back({s->id, s}); break;
        case RoutineWait::None: (in_scheduled_ ? frame_wait_ : frame_due_).push_back({s->id, s}); break;
        case RoutineWait::Scaled:
            scaled_wait_.push_back({cold(s)->until, s->id, s});
            std::push_heap(scaled_wait_.begin(), scaled_wait_.end(), later);
            break;
        case RoutineWait::Real:
            real_wait_.push_back({cold(s)->until, s->id, s});
            std::push_heap(real_wait_.begin(), real_wait_.end(), later);
            break;
        case RoutineWait::Pred: pred_wait_.push_back({s->id, s}); break;
    }
}

void Scheduler::after_resume(RoutineCore* s) {
    // Suspended on something that is not a routine wait (wait None): looked at
    // again next step.
    if (s->stop_requested || s->done) end_state(s);
    else schedule(s);
}

void Scheduler::end_state(RoutineCore* core) {
    RoutineState* s = cold(core);
    if (s->ended) return;
    s->ended = s->done = true;
    s->stop_requested = false;
    --s->owner->scheduled_count_;
    // The coroutine's frame goes now (never while it runs), so its owner can be
    // freed; the state itself leaves its queue later.
    if (s->root && !is_running(s)) {
        s->root.destroy();
        s->root = {};
    }
    ++done_states_;
}

void Scheduler::stop(Component& owner, std::uint64_t id) {
    if (owner.scheduled_count_ == 0) return;
    for (auto& s : scheduled_) {
        if (s->is_call || s->id != id || s->owner != &owner || s->done) continue;
        if (is_running(s.get())) s->stop_requested = true;
        else end_state(s.get());
    }
}

void Scheduler::stop_all(Component& owner) {
    if (owner.scheduled_count_ == 0) return;
    for (auto& s : scheduled_) {
        if (s->is_call || s->owner != &owner || s->done) continue;
        if (is_running(s.get())) s->stop_requested = true;
        else end_state(s.get());
    }
}

void Scheduler::invoke(Component& owner, MessageId message, double until, float repeat) {
    auto st = std::make_unique<RoutineState>();
    st->id = next_routine_id_++;
    st->is_call = true;
    st->owner = &owner;
    st->message = message;
    st->until = until;
    st->repeat = repeat;
    st->wait = RoutineWait::Scaled;
    ++owner.scheduled_count_;
    schedule(st.get());
    scheduled_.push_back(std::move(st));
}

void Scheduler::cancel_invoke(Component& owner, MessageId message) {
    if (owner.scheduled_count_ == 0) return;
    for (auto& s : scheduled_)
        if (s->is_call && !s->done && s->owner == &owner && (message == -1 || s->message == message)) end_state(s.get());
}

bool Scheduler::is_invoking(const Component& owner, MessageId message) const {
    if (owner.scheduled_count_ == 0) return false;
    for (auto& s : scheduled_)
        if (s->is_call && !s->done && s->owner == &owner && (message == -1 || s->message == message)) return true;
    return false;
}

void Scheduler::begin_frame() {
    if (frame_due_.empty()) frame_due_.swap(frame_wait_);
    else frame_due_.insert(frame_due_.end(), frame_wait_.begin(), frame_wait_.end());
    frame_wait_.clear();
}

void Scheduler::run(double time, double realtime) {
    // What is due: routines that waited for a frame during the last step (the
    // walk, in creation order already), arrivals since then, clocks that have
    // passed and predicates that hold; all in creation order. Everything but
    // the walk is gathered and sorted, and the two lists are stepped together.
    // Anything that waits again during this step is looked at next frame.
    std::vector<Walker>& walk = walk_;
    walk.clear();
    walk.swap(frame_next_);
    std::vector<Queued>& others = others_;
    others.clear();
    others.swap(frame_due_);
    auto pop_due = [&](std::vector<Timed>& heap, double now) {
        while (!heap.empty() && heap.front().until <= now + kTimeEpsilon) {
            std::pop_heap(heap.begin(), heap.end(), later);
            others.push_back({heap.back().id, heap.back().state});
            heap.pop_back();
        }
    };
    pop_due(scaled_wait_, time);
    pop_due(real_wait_, realtime);
    others.insert(others.end(), pred_wait_.begin(), pred_wait_.end());
    pred_wait_.clear();
    if (!std::is_sorted(others.begin(), others.end(), by_id)) std::sort(others.begin(), others.end(), by_id);
    others_next_.clear();

    in_scheduled_ = true;
    detail::Resumption& r = detail::resumption();
    RoutineCore* const outer = r.routine;
    auto run_other = [&](const Queued& q) {
        RoutineCore* s = q.state;
        if (s->done) return;
        if (s->wait == RoutineWait::Pred && !(*cold(s)->pred)()) {
            pred_wait_.push_back(q);
            return;
        }
        if (!s->is_call) {
            resume_state(s);
            // Waiting for a frame again: joins the walk, in this step's order.
            if (s->wait == RoutineWait::Frame && !s->stop_requested) others_next_.push_back({q.id, s, s->resume});
            else after_resume(s);
            return;
        }
        // A call. Not done: its owner lives, since ending an owner ends its states.
        RoutineState* c = cold(s);
        if (c->repeat > 0.f) {
            c->until += c->repeat;
            schedule(c);
        } else {
            end_state(c);
        }
        const HandlerInfo* h = c->owner->type().find_handler(c->message);
        h->call(*h, *c->owner, Value{});
    };
    // The walk keeps, in place, those that wait for a frame again; the hot loop
    // touches each routine's state once and its frame once.
    Walker* const first = walk.data();
    const Walker* const end = first + walk.size();
    const Walker* in = first;
    Walker* out = first;
    auto before = [](const Walker& w, std::uint64_t id) { return w.id < id; };
    for (std::size_t j = 0;; ++j) {
        const Walker* upto = j < others.size() ? std::lower_bound(in, end, others[j].id, before) : end;
        for (; in != upto; ++in) {
            RoutineCore* s = in->state;
            if (s->done) continue;
            r.routine = s;
            r.wait = RoutineWait::None;
            in->resume.resume();
            if (r.wait == RoutineWait::Frame && !s->stop_requested) {
                *out++ = {in->id, s, r.at};
            } else {
                r.routine = outer;
                s->resume = in->resume;
                note_stop(s, r);
                after_resume(s);
            }
        }
        r.routine = outer;
        r.wait = RoutineWait::None;
        if (j == others.size()) break;
        run_other(others[j]);
    }
    in_scheduled_ = false;
    walk.resize(static_cast<std::size_t>(out - first));
    if (others_next_.empty()) {
        frame_next_.swap(walk);
    } else {
        frame_next_.reserve(walk.size() + others_next_.size());
        std::merge(walk.begin(), walk.end(), others_next_.begin(), others_next_.end(), std::back_inserter(frame_next_),
                   [](const Walker& a, const Walker& b) { return a.id < b.id; });
    }
    walk.clear();
    others.clear();
    others_next_.clear();
    trim();
}

void Scheduler::trim() {
    if (done_states_ > 64 && done_states_ * 2 > scheduled_.size()) drop_done_states();
}

void Scheduler::drop_done_states() {
    if (in_scheduled_) return;
    auto done = [](RoutineCore* s) { return s->done && !is_running(s); };
    auto timed_done = [&](const Timed& t) { return done(t.state); };
    auto queued_done = [&](const Queued& q) { return done(q.state); };
    auto walker_done = [&](const Walker& w) { return done(w.state); };
    frame_next_.erase(std::remove_if(frame_next_.begin(), frame_next_.end(), walker_done), frame_next_.end());
    for (auto* q : {&frame_wait_, &frame_due_, &pred_wait_})
        q->erase(std::remove_if(q->begin(), q->end(), queued_done), q->end());
    for (auto* heap : {&scaled_wait_, &real_wait_}) {
        heap->erase(std::remove_if(heap->begin(), heap->end(), timed_done), heap->end());
        std::make_heap(heap->begin(), heap->end(), later);
    }
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [&](auto& s) { return done(s.get()); }),
                     scheduled_.end());
    done_states_ = 0;
    for (auto& s : scheduled_)
        if (s->done) ++done_states_;
}

}  // namespace engine
