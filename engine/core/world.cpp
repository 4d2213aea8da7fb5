#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <iterator>

#include "engine/core/assets.h"
#include "engine/core/log.h"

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
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;

// The physics steps that fit in `accumulated` seconds of game time.
int steps_due(double accumulated, float fixed) {
    int n = 0;
    for (; accumulated + kTimeEpsilon >= fixed; accumulated -= fixed) ++n;
    return n;
}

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

bool later(const World::Timed& a, const World::Timed& b) {
    return a.until != b.until ? a.until > b.until : a.id > b.id;
}
bool by_id(const World::Queued& a, const World::Queued& b) { return a.id < b.id; }
}  // namespace

struct World::Pending {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
};

// ---- world -----------------------------------------------------------------

World::World() {
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    if (async_ && async_->worker_.joinable()) async_->worker_.join();
    in_frame_ = false;
    // Tear down with callbacks, so components can let go of their systems.
    for (auto& o : objects_)
        if (o && !o->transform_.parent_ && !o->destroying_) really_destroy(o.get());
    compact();
    scheduled_.clear();
    objects_.clear();
    g_current = previous_;
}

World& World::current() {
    assert(g_current && "no engine::World exists");
    return *g_current;
}

bool World::exists() { return g_current != nullptr; }

GameObject* World::new_object(std::string name, GameObject* parent) {
    auto o = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = o.get();
    raw->serial_ = next_serial_++;
    raw->scene_ = scene_id_;
    raw->world_index_ = objects_.size();
    objects_.push_back(std::move(o));
    ++live_objects_;
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->transform_.children_.push_back(raw);
        raw->scene_ = parent->scene_;
        raw->active_in_hierarchy_ = parent->active_in_hierarchy_;
    }
    sync_tag_index(*raw);
    return raw;
}

GameObject* World::create_object(std::string name, GameObject* parent) {
    GameObject* o = new_object(std::move(name), parent);
    o->constructed_ = true;
    return o;
}

void World::set_time_scale(float scale) {
    if (scale < 0.f) {
        log_error("time scale cannot be negative");
        scale = 0.f;
    }
    time_.time_scale = scale;
}

void World::add_system(System* s, int order) {
    systems_.emplace_back(order, s);
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void World::remove_system(System* s) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [s](auto& p) { return p.second == s; }),
                   systems_.end());
}

// ---- tags and look-ups --------------------------------------------------------

namespace {
auto by_serial = [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); };
}

void World::on_tag_changed(GameObject& o, const std::string& old_tag) {
    if (!o.in_tag_index_) return;
    if (auto it = tags_.find(old_tag); it != tags_.end()) {
        auto& v = it->second;
        auto pos = std::lower_bound(v.begin(), v.end(), &o, by_serial);
        if (pos != v.end() && *pos == &o) v.erase(pos);
    }
    auto& v = tags_[o.tag_];
    v.insert(std::upper_bound(v.begin(), v.end(), &o, by_serial), &o);
}

void World::sync_tag_index(GameObject& o) {
    bool want = o.active_in_hierarchy_ && !o.destroying_;
    if (want == o.in_tag_index_) return;
    o.in_tag_index_ = want;
    auto& v = tags_[o.tag_];
    if (want) {
        // New objects come last; only re-activated ones go in the middle.
        if (v.empty() || v.back()->serial_ < o.serial_) v.push_back(&o);
        else v.insert(std::upper_bound(v.begin(), v.end(), &o, by_serial), &o);
    } else {
        auto pos = std::lower_bound(v.begin(), v.end(), &o, by_serial);
        if (pos != v.end() && *pos == &o) v.erase(pos);
    }
}

void World::sync_tag_index(const std::vector<GameObject*>& objects) {
    if (objects.size() < 32) {
        for (auto* o : objects) sync_tag_index(*o);
        return;
    }
    // A whole tree switched at once: one pass over each touched tag's list
    // instead of a shift per object.
    std::vector<std::vector<GameObject*>*> touched;
    for (auto* o : objects) {
        bool want = o->active_in_hierarchy_ && !o->destroying_;
        if (want == o->in_tag_index_) continue;
        o->in_tag_index_ = want;
        auto& v = tags_[o->tag_];
        if (std::find(touched.begin(), touched.end(), &v) == touched.end()) touched.push_back(&v);
        if (want) v.push_back(o);
    }
    for (auto* v : touched) {
        v->erase(std::remove_if(v->begin(), v->end(), [](GameObject* o) { return !o->in_tag_index_; }), v->end());
        if (!std::is_sorted(v->begin(), v->end(), by_serial)) std::sort(v->begin(), v->end(), by_serial);
    }
}

GameObject* World::find_with_tag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end() || it->second.empty()) return nullptr;
    return it->second.front();
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return out;
    return it->second;
}

int World::count_with_tag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return 0;
    return static_cast<int>(it->second.size());
}

GameObject* World::find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (auto& o : objects_) {
        if (!o || o->destroying_ || !o->active_in_hierarchy_) continue;
        if (slash == std::string_view::npos) {
            if (o->name_ == name) return o.get();
        } else if (!o->transform_.parent_ && o->name_ == first) {
            if (auto* f = o->transform_.find(name.substr(slash + 1))) return f;
        }
    }
    return nullptr;
}

void World::broadcast(std::string_view tag, std::string_view message, const Value& value, bool require_receiver) {
    MessageId id = find_message(message);
    for (auto* o : find_all_with_tag(tag)) o->deliver(id, message, value, require_receiver);
}

void World::broadcast(std::string_view tag, const Message& message, const Value& value, bool require_receiver) {
    for (auto* o : find_all_with_tag(tag)) o->deliver(message.id(), message.name(), value, require_receiver);
}

// ---- callbacks -----------------------------------------------------------------

void World::call_awake(Component& c) {
    if (c.awoken_ || c.destroying_) return;
    c.awoken_ = true;
    c.awake();
}

void World::call_enable(Component& c) {
    if (c.enable_called_ || c.destroying_ || !c.enabled_) return;
    c.enable_called_ = true;
    c.on_enable();
    queue_start(c);
}

void World::call_disable(Component& c) {
    if (!c.enable_called_) return;
    c.enable_called_ = false;
    c.on_disable();
}

void World::queue_start(Component& c) {
    if (c.started_ || c.start_queued_) return;
    c.start_queued_ = true;
    pending_start_.push_back(&c);
}

void World::on_component_added(Component& c) {
    c.serial_ = next_serial_++;
    GameObject& o = *c.object_;
    if (!o.constructed_ || !o.active_in_hierarchy_) return;
    call_awake(c);
    if (c.object_->active_in_hierarchy_) call_enable(c);
}

void World::run_awake_enable(GameObject& o) {
    // Index loop: awake may add components.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!o.active_in_hierarchy_ || o.destroying_) return;
        call_awake(c);
        if (o.active_in_hierarchy_) call_enable(c);
    }
}

void World::on_active_changed(GameObject& root, bool now_active) {
    // Collect the objects whose state flips, set the flags, then call back.
    std::vector<GameObject*> flipped;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        bool parent_active = !o->transform_.parent_ || o->transform_.parent_->active_in_hierarchy_;
        bool now = parent_active && o->active_self_;
        if (now == o->active_in_hierarchy_) continue;
        o->active_in_hierarchy_ = now;
        flipped.push_back(o);
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
            stack.push_back(*it);
    }
    sync_tag_index(flipped);
    for (auto* o : flipped) {
        if (!o->constructed_) continue;
        if (now_active) {
            run_awake_enable(*o);
        } else {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                call_disable(c);
                stop_all_routines(c);
            }
        }
    }
}

void World::on_enabled_changed(Component& c) {
    if (c.destroying_ || !c.object_->constructed_ || !c.object_->active_in_hierarchy_ || !c.awoken_) return;
    if (c.enabled_) call_enable(c);
    else call_disable(c);
}

// ---- the frame -------------------------------------------------------------------

void World::step(float real_dt) {
    if (real_dt < 0.f) real_dt = 0.f;
    float dt = std::min(real_dt, time_.maximum_delta_time);
    time_.frame_count += 1;
    // What waited for a frame during the last one is due in this one.
    if (frame_due_.empty()) frame_due_.swap(frame_wait_);
    else frame_due_.insert(frame_due_.end(), frame_wait_.begin(), frame_wait_.end());
    frame_wait_.clear();
    time_.unscaled_delta_time = dt;
    time_.unscaled_time += dt;
    time_.realtime_since_startup += real_dt;
    time_.delta_time = dt * time_.time_scale;
    time_.time += time_.delta_time;
    in_frame_ = true;

    // 1. input
    for (auto& [o, s] : systems_) s->begin_frame();
    activate_async();
    // 2. start
    run_starts();
    // 3. physics
    run_fixed();
    // 4. update
    for (auto& [o, s] : systems_) s->pre_update(time_.delta_time);
    run_phase(updates_, &Component::update);
    for (auto& [o, s] : systems_) s->post_update(time_.delta_time);
    // 5. routines and scheduled calls
    run_scheduled();
    // 6. late update
    run_phase(late_updates_, &Component::late_update);
    // 7. destruction, then a scene change asked for this frame
    run_destroys();
    in_frame_ = false;
    if (!requested_scene_.empty()) {
        std::string name = std::move(requested_scene_);
        requested_scene_.clear();
        load_scene(name);
    }
    // 8. render, flush
    for (auto& [o, s] : systems_) s->end_frame();
}

void World::run_starts() {
    if (pending_start_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pending_start_);
    std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->serial_ < b->serial_; });
    for (auto* c : batch) {
        if (c->destroying_) continue;
        c->start_queued_ = false;
        if (c->started_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        if (!c->in_update_lists_) {
            c->in_update_lists_ = true;
            if (c->type_->has_update) updates_.push_back(c);
            if (c->type_->has_late_update) late_updates_.push_back(c);
            if (c->type_->has_fixed_update) fixed_updates_.push_back(c);
        }
        c->start();
    }
}

void World::run_phase(std::vector<Component*>& list, void (Component::*fn)()) {
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->destroying_ || !c->enabled_ || !c->object_->active_in_hierarchy_) continue;
        (c->*fn)();
    }
}

void World::run_fixed() {
    // The leftover of earlier frames counts against the cap too: one frame never
    // simulates more than maximum_delta_time.
    accumulator_ = std::min<double>(accumulator_ + time_.delta_time, time_.maximum_delta_time);
    if (time_.time_scale <= 0.f) return;
    float saved = time_.delta_time;
    for (int n = steps_due(accumulator_, time_.fixed_delta_time); n > 0; --n) {
        accumulator_ -= time_.fixed_delta_time;
        time_.in_fixed_step = true;
        time_.delta_time = time_.fixed_delta_time;
        run_phase(fixed_updates_, &Component::fixed_update);
        for (auto& [o, s] : systems_) s->fixed_step(time_.fixed_delta_time);
        time_.in_fixed_step = false;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    time_.delta_time = saved;
}

int World::fixed_steps_for(float real_dt) const {
    if (time_.time_scale <= 0.f) return 0;
    const float dt = std::min(std::max(real_dt, 0.f), time_.maximum_delta_time);
    return steps_due(std::min<double>(accumulator_ + dt * time_.time_scale, time_.maximum_delta_time),
                     time_.fixed_delta_time);
}

// ---- routines ------------------------------------------------------------------
// Each waiting routine sits in the one queue of what it waits for: the next
// frame, a clock (a heap by due time) or a predicate. A frame looks only at what
// is due, so a routine waiting on time costs nothing until then. Routines that
// wait for frame after frame stay in one list in creation order, which each
// routine step walks and compacts in place; only arrivals need sorting.

std::uint64_t World::start_routine(Component& owner, Routine r) {
    if (!r.handle()) return 0;
    if (owner.destroying_ || !owner.object_->active_in_hierarchy_) {
        log("routine not started: '" + owner.object_->name_ + "' is inactive");
        return 0;
    }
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

void World::schedule(RoutineCore* s) {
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

void World::after_resume(RoutineCore* s) {
    // Suspended on something that is not a routine wait (wait None): looked at
    // again next step.
    if (s->stop_requested || s->done) end_state(s);
    else schedule(s);
}

void World::end_state(RoutineCore* core) {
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

void World::stop_routine(Component& owner, std::uint64_t id) {
    if (owner.scheduled_count_ == 0) return;
    for (auto& s : scheduled_) {
        if (s->is_call || s->id != id || s->owner != &owner || s->done) continue;
        if (is_running(s.get())) s->stop_requested = true;
        else end_state(s.get());
    }
}

void World::stop_all_routines(Component& owner) {
    if (owner.scheduled_count_ == 0) return;
    for (auto& s : scheduled_) {
        if (s->is_call || s->owner != &owner || s->done) continue;
        if (is_running(s.get())) s->stop_requested = true;
        else end_state(s.get());
    }
}

void World::invoke(Component& owner, std::string_view method, float delay, float repeat) {
    const HandlerInfo* h = owner.type_->find_handler(find_message(method));
    if (!h) {
        log_error("invoke: " + owner.type_->name + " has no method '" + std::string(method) + "'");
        return;
    }
    auto st = std::make_unique<RoutineState>();
    st->id = next_routine_id_++;
    st->is_call = true;
    st->owner = &owner;
    st->message = h->id;
    st->until = time_.time + std::max(0.f, delay);
    st->repeat = repeat;
    st->wait = RoutineWait::Scaled;
    ++owner.scheduled_count_;
    schedule(st.get());
    scheduled_.push_back(std::move(st));
}

void World::cancel_invoke(Component& owner, std::string_view method) {
    if (owner.scheduled_count_ == 0) return;
    MessageId m = method.empty() ? -1 : find_message(method);
    for (auto& s : scheduled_)
        if (s->is_call && !s->done && s->owner == &owner && (method.empty() || s->message == m)) end_state(s.get());
}

bool World::is_invoking(const Component& owner, std::string_view method) const {
    if (owner.scheduled_count_ == 0) return false;
    MessageId m = method.empty() ? -1 : find_message(method);
    for (auto& s : scheduled_)
        if (s->is_call && !s->done && s->owner == &owner && (method.empty() || s->message == m)) return true;
    return false;
}

void World::run_scheduled() {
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
    pop_due(scaled_wait_, time_.time);
    pop_due(real_wait_, time_.realtime_since_startup);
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
        const HandlerInfo* h = c->owner->type_->find_handler(c->message);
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
    if (done_states_ > 64 && done_states_ * 2 > scheduled_.size()) drop_done_states();
}

void World::drop_done_states() {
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

// ---- destruction ------------------------------------------------------------------

void World::destroy(GameObject* obj, float delay) {
    if (!obj) return;
    destroys_.push_back({obj, nullptr, time_.time + std::max(0.f, delay)});
}

void World::destroy(Component* c, float delay) {
    if (!c) return;
    destroys_.push_back({nullptr, c, time_.time + std::max(0.f, delay)});
}

void World::run_destroys() {
    // Destruction may ask for more; loop until nothing due is left.
    for (int round = 0; round < 16 && !destroys_.empty(); ++round) {
        std::vector<Pending> due;
        auto keep = std::partition(destroys_.begin(), destroys_.end(),
                                   [&](const Pending& p) { return p.due > time_.time + kTimeEpsilon; });
        due.assign(std::make_move_iterator(keep), std::make_move_iterator(destroys_.end()));
        destroys_.erase(keep, destroys_.end());
        if (due.empty()) break;
        for (auto& p : due) {
            if (auto* o = p.object.get()) {
                if (!o->destroying_) really_destroy(o);
            } else if (auto* c = p.component.get()) {
                if (!c->destroying_) destroy_component_now(c);
            }
        }
        compact();
    }
}

void World::destroy_immediate(GameObject* obj) {
    if (!obj || obj->destroying_) return;
    really_destroy(obj);
    compact();
}

void World::destroy_component_now(Component* c) {
    call_disable(*c);
    if (c->awoken_) c->on_destroy();
    stop_all_routines(*c);
    cancel_invoke(*c, {});
    c->destroying_ = true;
    compact_needed_ = true;
}

void World::really_destroy(GameObject* root) {
    std::vector<GameObject*> list;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        list.push_back(o);
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
            stack.push_back(*it);
    }
    for (auto* o : list) o->destroying_ = true;
    // Every on_disable of the tree first, then every on_destroy.
    for (auto* o : list)
        for (std::size_t i = 0; i < o->components_.size(); ++i) call_disable(*o->components_[i]);
    for (auto* o : list) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && !c.destroying_) c.on_destroy();
            stop_all_routines(c);
            cancel_invoke(c, {});
            c.destroying_ = true;
        }
    }
    if (auto* p = root->transform_.parent_) {
        auto& ch = p->transform_.children_;
        ch.erase(std::remove(ch.begin(), ch.end(), root), ch.end());
        root->transform_.parent_ = nullptr;
    }
    sync_tag_index(list);
    compact_needed_ = true;
}

void World::compact() {
    if (!compact_needed_) return;
    compact_needed_ = false;
    auto dead = [](Component* c) { return c->destroying_; };
    for (auto* list : {&updates_, &late_updates_, &fixed_updates_, &pending_start_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    // Frames of ended routines went with them; their states go here now and then.
    if (done_states_ > 64 && done_states_ * 2 > scheduled_.size()) drop_done_states();
    // Free destroyed components of surviving objects.
    for (auto& o : objects_) {
        if (!o || o->destroying_) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroying_; }), cs.end());
    }
    // Free destroyed objects (children first is not needed: they are all marked).
    std::size_t w = 0;
    for (std::size_t r = 0; r < objects_.size(); ++r) {
        if (objects_[r] && objects_[r]->destroying_) {
            objects_[r].reset();
            --live_objects_;
        }
        if (objects_[r]) {
            objects_[r]->world_index_ = w;
            if (w != r) objects_[w] = std::move(objects_[r]);
            ++w;
        }
    }
    objects_.resize(w);
}

void World::dont_destroy_on_load(GameObject* obj) {
    if (!obj) return;
    GameObject& root = obj->transform_.root();
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = -1;
        for (auto* c : o->transform_.children_) stack.push_back(c);
    }
}

void World::unload_scene_objects() {
    for (auto& [o, s] : systems_) s->on_scene_unload();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->destroying_ && !o->transform_.parent_ && o->scene_ != -1 && o->scene_ != scene_id_)
            roots.push_back(o.get());
    for (auto* r : roots) really_destroy(r);
    destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                   [](const Pending& p) {
                                       auto* o = p.object.get();
                                       return o && o->destroying_;
                                   }),
                    destroys_.end());
    compact();
}

}  // namespace engine
