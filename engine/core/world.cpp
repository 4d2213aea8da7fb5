/*
 * Owns the game objects and takes them through each frame. A frame advances the clocks, then runs
 * starts, fixed steps, updates, routines, late updates and queued destruction in that order, so a
 * component enabled before the starts can get start and its first update in one frame. Activation
 * and destruction gather a tree first, flag it, and only then call back into components.
 * Destruction has two halves: really_destroy calls back and marks, and compact frees later, so the
 * start and update walks skip whatever is marked. Serials handed out in rising order decide the
 * order of starts and of each tag's list.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <cassert>
#include <iterator>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {

namespace {
World* g_current = nullptr;

// The physics steps that fit in `accumulated` seconds of game time.
int steps_due(double accumulated, float fixed) {
    // Counts by subtracting, as run_fixed does: 0.05 s at a step of 0.02 goes 0.05, 0.03, 0.01 and
    // gives 2. The tolerance lets 0.0199995 count as a whole step. fixed has to be above zero for
    // the loop to end.
    int n = 0;
    for (; accumulated + kTimeEpsilon >= fixed; accumulated -= fixed) ++n;
    return n;
}
}  // namespace

// A destruction asked for and not yet done. destroy fills one of the two refs and leaves the other
// empty; due is in game time. run_destroys passes over an entry when neither ref gives a target
// any more.
struct World::Pending {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
};

// A list of objects for one walk of the tree, from lists kept for their memory: a
// frame that switches, spawns or destroys objects allocates nothing for the walk.
// Callbacks inside a walk may start another, which takes the next list.
class World::Scratch {
public:
    explicit Scratch(World& w) : world_(w) {
        // Lists are held by pointer, so adding one for a nested walk does not move those that
        // outer walks are using.
        if (w.scratch_used_ == w.scratch_.size()) w.scratch_.push_back(std::make_unique<std::vector<GameObject*>>());
        list_ = w.scratch_[w.scratch_used_++].get();
        list_->clear();
    }
    ~Scratch() {
        list_->clear();
        // Gives back the last list taken by count alone, so Scratch objects must end in reverse
        // order of their making, as locals do.
        --world_.scratch_used_;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<GameObject*>& operator*() { return *list_; }

private:
    World& world_;
    std::vector<GameObject*>* list_;
};

// ---- world -----------------------------------------------------------------

World::World() : scheduler_(std::make_unique<Scheduler>()) {
    // Worlds nest: the newest is current, and its destructor puts the one before it back. They
    // therefore have to end in reverse order of creation.
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    // The worker has to be finished before the members it may be using go away.
    if (async_ && async_->worker_.joinable()) async_->worker_.join();
    in_frame_ = false;
    // Tear down with callbacks, so components can let go of their systems.
    for (auto& o : objects_)
        if (o && !o->transform_.parent_ && !o->destroying_) really_destroy(o.get());
    // Frees the marked objects while the scheduler still exists, since compact calls its trim. The
    // states left for clear to drop have ended and no longer reach for their owners.
    compact();
    scheduler_->clear();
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
    // Always the object's slot in objects_; compact rewrites it when objects move down.
    raw->world_index_ = objects_.size();
    objects_.push_back(std::move(o));
    ++live_objects_;
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->transform_.children_.push_back(raw);
        // A child belongs to its parent's scene and starts with its parent's active state,
        // whatever scene is current.
        raw->scene_ = parent->scene_;
        raw->active_in_hierarchy_ = parent->active_in_hierarchy_;
    }
    sync_tag_index(*raw);
    return raw;
}

GameObject* World::create_object(std::string name, GameObject* parent) {
    GameObject* o = new_object(std::move(name), parent);
    // Until this is set, on_component_added and on_active_changed hold back component callbacks.
    // An object made here is complete at once, so a component added to it while it is active gets
    // awake immediately.
    o->constructed_ = true;
    return o;
}

// Makes an idle root object count as newly made in the current scene, or returns false and changes
// nothing. The awoken and started flags of its components stay, so awake and start do not run a
// second time.
bool World::renew(GameObject& o) {
    // Out of the tag index while inactive, so the new serial cannot unsort it.
    if (o.active_in_hierarchy_ || o.destroying_ || o.transform_.parent_ || o.in_tag_index_) return false;
    o.serial_ = next_serial_++;
    o.scene_ = scene_id_;
    o.transform_.made_at_ = Transform::changes_;
    // Components are numbered after their object and in list order, so their relative order is the
    // same as before.
    for (auto& c : o.components_) c->serial_ = next_serial_++;
    return true;
}

void World::set_time_scale(float scale) {
    // Tested first because NaN would pass the negative check below and then spread into delta_time
    // and the game clock. The old scale stays in force.
    if (!std::isfinite(scale)) {
        log_error("time scale " + std::to_string(scale) + " refused: not a finite number");
        return;
    }
    if (scale < 0.f) {
        log_error("time scale cannot be negative");
        scale = 0.f;
    }
    time_.time_scale = scale;
}

void World::add_system(System* s, int order) {
    systems_.emplace_back(order, s);
    // Stable, so systems of equal order run in the order they were added: A at 10, B at 0 and C at
    // 0 run as B, C, A. The list does not own the systems.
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
    // An object outside the index needs no move: sync_tag_index files it under its tag of that
    // moment when it comes in. By this call tag_ already holds the new tag.
    if (!o.in_tag_index_) return;
    if (auto it = tags_.find(old_tag); it != tags_.end()) {
        auto& v = it->second;
        // Serials are unique and each list is sorted by them, so a binary search lands on the
        // object itself.
        auto pos = std::lower_bound(v.begin(), v.end(), &o, by_serial);
        if (pos != v.end() && *pos == &o) v.erase(pos);
    }
    auto& v = tags_[o.tag_];
    v.insert(std::upper_bound(v.begin(), v.end(), &o, by_serial), &o);
}

void World::sync_tag_index(GameObject& o) {
    bool want = o.active_in_hierarchy_ && !o.destroying_;
    // The flag records whether the object is in its tag's list, so repeated calls change nothing
    // and never insert it twice.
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

// Does the same as the single version for many objects. No callback runs in between, so the lists
// may be out of step with the flags until the second loop.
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
        // Keeps the address of the list, which relies on tags_ leaving its values in place while
        // further tags are added.
        if (std::find(touched.begin(), touched.end(), &v) == touched.end()) touched.push_back(&v);
        if (want) v.push_back(o);
    }
    for (auto* v : touched) {
        // Everything switched off leaves in one pass, told apart by the flag cleared above.
        // Objects appended by the first loop may be out of serial order, hence the sort.
        v->erase(std::remove_if(v->begin(), v->end(), [](GameObject* o) { return !o->in_tag_index_; }), v->end());
        if (!std::is_sorted(v->begin(), v->end(), by_serial)) std::sort(v->begin(), v->end(), by_serial);
    }
}

GameObject* World::find_with_tag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end() || it->second.empty()) return nullptr;
    // The list is sorted by serial, so this is the active object numbered earliest; a renewed
    // object counts from its new number.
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

// A plain name matches an active object at any depth. With a slash the first part must name an
// active root: "Base/Gate" looks for "Gate" under each root called "Base" until one has it.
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
    // Walks a copy of the list, so a handler may change tags or active states without upsetting
    // the loop. A receiver switched off by an earlier handler still has deliver called.
    for (auto* o : find_all_with_tag(tag)) o->deliver(id, message, value, require_receiver);
}

void World::broadcast(std::string_view tag, const Message& message, const Value& value, bool require_receiver) {
    for (auto* o : find_all_with_tag(tag)) o->deliver(message.id(), message.name(), value, require_receiver);
}

// ---- callbacks -----------------------------------------------------------------

void World::call_awake(Component& c) {
    if (c.awoken_ || c.destroying_) return;
    // Set before the callback, so anything awake does that leads back here cannot run it twice.
    c.awoken_ = true;
    c.awake();
}

void World::call_enable(Component& c) {
    // on_enable and on_disable strictly alternate through this flag, however often the active and
    // enabled states are set to what they already are.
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
    // start runs once in a component's life, so later enables queue nothing. The second flag keeps
    // it from entering the queue twice.
    if (c.started_ || c.start_queued_) return;
    c.start_queued_ = true;
    pending_start_.push_back(&c);
}

void World::on_component_added(Component& c) {
    c.serial_ = next_serial_++;
    GameObject& o = *c.object_;
    // Components of an inactive object get awake and on_enable from run_awake_enable, when the
    // object is first switched on.
    if (!o.constructed_ || !o.active_in_hierarchy_) return;
    call_awake(c);
    // Looked at again because awake may have switched the object off.
    if (c.object_->active_in_hierarchy_) call_enable(c);
}

void World::run_awake_enable(GameObject& o) {
    // Index loop: awake may add components.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // An earlier component's callback may have switched off or destroyed the object. The
        // remaining ones then wait for the next activation.
        if (!o.active_in_hierarchy_ || o.destroying_) return;
        call_awake(c);
        if (o.active_in_hierarchy_) call_enable(c);
    }
}

void World::on_active_changed(GameObject& root, bool now_active) {
    // Collect the objects whose state flips, set the flags, then call back.
    Scratch flipped_list(*this), stack_list(*this);
    std::vector<GameObject*>& flipped = *flipped_list;
    std::vector<GameObject*>& stack = *stack_list;
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A parent is popped and updated before its children are pushed, so its flag is already
        // the new one here.
        bool parent_active = !o->transform_.parent_ || o->transform_.parent_->active_in_hierarchy_;
        bool now = parent_active && o->active_self_;
        // Nothing below an unchanged object can change either, so its branch is left out.
        // Switching on a root whose child has active_self_ false stops at that child.
        if (now == o->active_in_hierarchy_) continue;
        o->active_in_hierarchy_ = now;
        flipped.push_back(o);
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
            stack.push_back(*it);
    }
    // Done before any callback, so look-ups by tag made in awake or on_disable already see the
    // whole tree in its new state.
    sync_tag_index(flipped);
    for (auto* o : flipped) {
        if (!o->constructed_) continue;
        if (now_active) {
            run_awake_enable(*o);
        } else {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                call_disable(c);
                // Ends routines only. Calls set up with invoke stay pending and still fire while
                // the object is inactive.
                stop_all_routines(c);
            }
        }
    }
}

void World::on_enabled_changed(Component& c) {
    // A component that has not had awake yet is left alone, since on_enable must not come first;
    // run_awake_enable reads enabled_ afterwards.
    if (c.destroying_ || !c.object_->constructed_ || !c.object_->active_in_hierarchy_ || !c.awoken_) return;
    if (c.enabled_) call_enable(c);
    else call_disable(c);
}

// ---- the frame -------------------------------------------------------------------

void World::step(float real_dt) {
    if (real_dt < 0.f) real_dt = 0.f;
    // The cap holds for both frame deltas but not for the real clock. With real_dt 0.5, a maximum
    // of 0.1 and a scale of 0.5, unscaled_time gains 0.1, realtime_since_startup 0.5 and time
    // 0.05.
    float dt = std::min(real_dt, time_.maximum_delta_time);
    time_.frame_count += 1;
    // What waited for a frame during the last one is due in this one.
    scheduler_->begin_frame();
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
    scheduler_->run(time_.time, time_.realtime_since_startup);
    // 6. late update
    run_phase(late_updates_, &Component::late_update);
    // 7. destruction, then a scene change asked for this frame
    run_destroys();
    in_frame_ = false;
    if (!requested_scene_.empty()) {
        // Taken out and cleared before loading, so that a request made while load_scene runs is
        // not wiped by this clear.
        std::string name = std::move(requested_scene_);
        requested_scene_.clear();
        load_scene(name);
    }
    // 8. render, flush
    for (auto& [o, s] : systems_) s->end_frame();
}

void World::run_starts() {
    if (pending_start_.empty()) return;
    // The batch and the queue trade their memory back and forth.
    std::vector<Component*>& batch = start_batch_;
    batch.clear();
    // A start that enables further components fills the emptied queue, and those start next frame.
    batch.swap(pending_start_);
    // Starts follow the order of creation, not the order in which components were enabled.
    std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->serial_ < b->serial_; });
    for (auto* c : batch) {
        if (c->destroying_) continue;
        // Cleared before the checks below, so a component that is disabled now can be queued again
        // by its next on_enable.
        c->start_queued_ = false;
        if (c->started_ || !c->is_active_and_enabled()) continue;
        c->started_ = true;
        if (!c->in_update_lists_) {
            // Entered once and kept for life: disabling does not take a component out, run_phase
            // just passes over it. The update lists are thus in order of starting.
            c->in_update_lists_ = true;
            if (c->type_->has_update) updates_.push_back(c);
            if (c->type_->has_late_update) late_updates_.push_back(c);
            if (c->type_->has_fixed_update) fixed_updates_.push_back(c);
        }
        c->start();
    }
    batch.clear();
}

void World::run_phase(std::vector<Component*>& list, void (Component::*fn)()) {
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Checked right before each call, so a component switched off by an earlier one in this
        // phase is already skipped.
        if (c->destroying_ || !c->enabled_ || !c->object_->active_in_hierarchy_) continue;
        (c->*fn)();
    }
}

void World::run_fixed() {
    // The leftover of earlier frames counts against the cap too: one frame never
    // simulates more than maximum_delta_time.
    accumulator_ = std::min<double>(accumulator_ + time_.delta_time, time_.maximum_delta_time);
    // While time stands still the leftover is kept for when it runs again.
    if (time_.time_scale <= 0.f) return;
    float saved = time_.delta_time;
    for (int n = steps_due(accumulator_, time_.fixed_delta_time); n > 0; --n) {
        accumulator_ -= time_.fixed_delta_time;
        time_.in_fixed_step = true;
        // fixed_update and the systems see the fixed step as delta_time; the frame's own value
        // comes back after the loop.
        time_.delta_time = time_.fixed_delta_time;
        run_phase(fixed_updates_, &Component::fixed_update);
        for (auto& [o, s] : systems_) s->fixed_step(time_.fixed_delta_time);
        time_.in_fixed_step = false;
    }
    // The tolerance in steps_due can take a step slightly early: 0.0199995 less 0.02 leaves a tiny
    // negative rest.
    if (accumulator_ < 0) accumulator_ = 0;
    time_.delta_time = saved;
}

// Tells how many fixed steps a frame of real_dt would run, without changing anything. It repeats
// the clamps of step and run_fixed and must change with them. With 0.01 left over, real_dt 0.05,
// scale 1 and steps of 0.02, the sum 0.06 gives 3.
int World::fixed_steps_for(float real_dt) const {
    if (time_.time_scale <= 0.f) return 0;
    const float dt = std::min(std::max(real_dt, 0.f), time_.maximum_delta_time);
    return steps_due(std::min<double>(accumulator_ + dt * time_.time_scale, time_.maximum_delta_time),
                     time_.fixed_delta_time);
}

// ---- routines ------------------------------------------------------------------

std::uint64_t World::start_routine(Component& owner, Routine r) {
    // 0 stands for not started; real ids begin at 1.
    if (!r.handle()) return 0;
    // Only the object's active state counts, so a disabled component may start routines.
    if (owner.destroying_ || !owner.object_->active_in_hierarchy_) {
        log("routine not started: '" + owner.object_->name_ + "' is inactive");
        return 0;
    }
    return scheduler_->start(owner, std::move(r));
}

void World::stop_routine(Component& owner, std::uint64_t id) { scheduler_->stop(owner, id); }

void World::stop_all_routines(Component& owner) { scheduler_->stop_all(owner); }

void World::invoke(Component& owner, std::string_view method, float delay, float repeat) {
    const HandlerInfo* h = owner.type_->find_handler(find_message(method));
    if (!h) {
        log_error("invoke: " + owner.type_->name + " has no method '" + std::string(method) + "'");
        return;
    }
    // A call with no delay made from update fires in the same frame, as scheduled calls run after
    // the updates. Made from a routine or another scheduled call, it waits for the next frame.
    scheduler_->invoke(owner, h->id, time_.time + std::max(0.f, delay), repeat);
}

void World::cancel_invoke(Component& owner, std::string_view method) {
    scheduler_->cancel_invoke(owner, method.empty() ? -1 : find_message(method));
}

bool World::is_invoking(const Component& owner, std::string_view method) const {
    return scheduler_->is_invoking(owner, method.empty() ? -1 : find_message(method));
}


// ---- destruction ------------------------------------------------------------------

void World::destroy(GameObject* obj, float delay) {
    if (!obj) return;
    // Only queued here; callbacks run at the end of a frame. Due times follow game time, so a
    // delay of 2 asked for at time 10 falls due at 12 and does not pass while the time scale is 0.
    destroys_.push_back({obj, nullptr, time_.time + std::max(0.f, delay)});
}

void World::destroy(Component* c, float delay) {
    if (!c) return;
    destroys_.push_back({nullptr, c, time_.time + std::max(0.f, delay)});
}

void World::run_destroys() {
    // Destruction may ask for more; loop until nothing due is left.
    std::vector<Pending>& due = due_;  // kept for its memory; the frame's step is never re-entered
    // The limit keeps on_destroy callbacks that go on asking for destruction from holding up the
    // frame; what is left is taken up next frame.
    for (int round = 0; round < 16 && !destroys_.empty(); ++round) {
        due.clear();
        // Entries not yet due go to the front and stay; the rest move to due. Callbacks can then
        // append to destroys_ while due is walked. At time 5, entries due at 5 and 7 leave only
        // the 7 behind.
        auto keep = std::partition(destroys_.begin(), destroys_.end(),
                                   [&](const Pending& p) { return p.due > time_.time + kTimeEpsilon; });
        due.assign(std::make_move_iterator(keep), std::make_move_iterator(destroys_.end()));
        destroys_.erase(keep, destroys_.end());
        if (due.empty()) break;
        for (auto& p : due) {
            if (auto* o = p.object.get()) {
                // A parent destroyed earlier in this batch has marked its children too, so their
                // own entries do nothing.
                if (!o->destroying_) really_destroy(o);
            } else if (auto* c = p.component.get()) {
                if (!c->destroying_) destroy_component_now(c);
            }
        }
        compact();
    }
    due.clear();
}

void World::destroy_immediate(GameObject* obj) {
    if (!obj || obj->destroying_) return;
    // Callbacks run inside this call and the memory goes right after, so pointers to the object,
    // its children and their components are dead on return.
    really_destroy(obj);
    compact();
}

void World::destroy_component_now(Component* c) {
    call_disable(*c);
    // A component whose awake never ran gets no on_destroy.
    if (c->awoken_) c->on_destroy();
    stop_all_routines(*c);
    // stop_all_routines leaves scheduled calls alone, so they are ended separately. Both must
    // happen before the component is freed, because the scheduler's states point at their owner.
    cancel_invoke(*c, {});
    c->destroying_ = true;
    compact_needed_ = true;
}

void World::really_destroy(GameObject* root) {
    // The list comes out parents first and siblings in order, and the callbacks below follow it.
    Scratch list_of_tree(*this), stack_list(*this);
    std::vector<GameObject*>& list = *list_of_tree;
    std::vector<GameObject*>& stack = *stack_list;
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        list.push_back(o);
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
            stack.push_back(*it);
    }
    // Marked before any callback, so a callback that calls destroy_immediate on part of this tree
    // returns at once and find no longer sees it. Tag look-ups may still return these objects
    // until the index is synced below.
    for (auto* o : list) o->destroying_ = true;
    // Every on_disable of the tree first, then every on_destroy.
    for (auto* o : list)
        for (std::size_t i = 0; i < o->components_.size(); ++i) call_disable(*o->components_[i]);
    for (auto* o : list) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component already removed on its own has had its on_destroy.
            if (c.awoken_ && !c.destroying_) c.on_destroy();
            stop_all_routines(c);
            cancel_invoke(c, {});
            c.destroying_ = true;
        }
    }
    // Only the root is unlinked, from a parent that lives on. Links inside the tree can stay,
    // since all of it is freed together.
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
    // These lists hold plain pointers, so marked components have to leave them before the memory
    // is freed below.
    for (auto* list : {&updates_, &late_updates_, &fixed_updates_, &pending_start_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    // Frames of ended routines went with them; their states go here now and then.
    scheduler_->trim();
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
            // Survivors slide down in order: with A, a destroyed B and C, C moves from slot 2 to
            // slot 1 and its index follows.
            objects_[r]->world_index_ = w;
            if (w != r) objects_[w] = std::move(objects_[r]);
            ++w;
        }
    }
    objects_.resize(w);
}

void World::dont_destroy_on_load(GameObject* obj) {
    if (!obj) return;
    // Goes up to the root first, since unloading decides by root: keeping a child means keeping
    // its whole tree.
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
    // Systems hear of the unload while the old objects still exist.
    for (auto& [o, s] : systems_) s->on_scene_unload();
    // Gathered before anything is destroyed, as callbacks may add to objects_. Roots of the
    // current scene_id_ stay, so that id must already be the new scene's when this runs.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->destroying_ && !o->transform_.parent_ && o->scene_ != -1 && o->scene_ != scene_id_)
            roots.push_back(o.get());
    for (auto* r : roots) really_destroy(r);
    // Drops requests for objects just marked, while the refs can still be followed; delayed
    // requests for surviving objects stay queued.
    destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                   [](const Pending& p) {
                                       auto* o = p.object.get();
                                       return o && o->destroying_;
                                   }),
                    destroys_.end());
    compact();
}

}  // namespace engine
