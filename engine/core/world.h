#pragma once
// The world: every live object, the tag index, time, the frame, routines,
// destruction, scenes and template copies. One world is current at a time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_data.h"

namespace engine {

class Scheduler;

struct Time {
    double time = 0;                  // scaled game time
    float delta_time = 0;             // scaled frame time (the fixed step inside fixed_update)
    double unscaled_time = 0;
    float unscaled_delta_time = 0;
    double realtime_since_startup = 0;
    std::int64_t frame_count = 0;
    float time_scale = 1;
    float fixed_delta_time = 0.02f;
    float maximum_delta_time = 0.3333f;
    bool in_fixed_step = false;
};

// Engine modules hook into the frame through systems.
class System {
public:
    virtual ~System() = default;
    virtual void begin_frame() {}           // step 1: sample input
    virtual void fixed_step(float) {}       // step 3: after each fixed_update round
    virtual void pre_update(float) {}       // step 4: before update (agents move)
    virtual void post_update(float) {}      // step 4: after update (animation)
    virtual void end_frame() {}             // step 8: render, flush writes
    virtual void on_scene_unload() {}       // before a scene's objects are replaced
};

// Where notable events go (the headless runner's event log).
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void emit(std::string_view kind, nlohmann::json fields) = 0;
    // False while the sink only counts events: it is then told of each by count()
    // and nobody builds their fields.
    virtual bool wants_fields() const { return true; }
    virtual void count(std::string_view /*kind*/) {}
};

// A scene being loaded in the background.
class AsyncLoad {
public:
    float progress() const { return progress_.load(); }
    bool is_done() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    const std::string& error() const { return error_; }
    const std::string& scene() const { return scene_; }
    bool allow_activation = true;

private:
    friend class World;
    std::string scene_;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> parsed_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::string error_;
    std::optional<SceneDesc> desc_;
    std::thread worker_;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; there must be one.
    static World& current();
    static bool exists();

    // ---- objects ----
    // A new, active, empty object at the origin (callbacks of components added
    // to it run as they are added).
    GameObject* create_object(std::string name = "GameObject", GameObject* parent = nullptr);
    // Makes an inactive root object kept for reuse count as made now: it and its
    // components take the serials and the scene a new object would, and its
    // transform is as new to caches of poses. A kept object then sorts, numbers
    // and settles as the object it stands in for would have. False (and nothing
    // changed) for an active, dying or parented object.
    bool renew(GameObject& o);
    // Destroys at step 7 of the frame in which `delay` seconds of game time have passed.
    void destroy(GameObject* obj, float delay = 0.f);
    void destroy(Component* c, float delay = 0.f);
    // Destroys at once (loader and tests; not during iteration).
    void destroy_immediate(GameObject* obj);
    void dont_destroy_on_load(GameObject* obj);

    // ---- look-ups (only objects active in the hierarchy) ----
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    int count_with_tag(std::string_view tag) const;
    template <class F> void for_each_with_tag(std::string_view tag, F&& f) const;
    // The first object under `tag` for which `pred(const GameObject&)` holds, walking
    // the tag's list in place (allocating nothing): `pred` must leave the world as it is.
    template <class P> GameObject* find_with_tag_if(std::string_view tag, P&& pred) const;
    // By name, or by "root/child" path.
    GameObject* find(std::string_view name_or_path) const;
    template <class T> T* find_object_of_type(bool include_inactive = false) const;
    template <class T> std::vector<T*> find_objects_of_type(bool include_inactive = false) const;
    // Every live object in creation order (inactive ones too).
    template <class F> void for_each_object(F&& f) const;
    void broadcast(std::string_view tag, std::string_view message, const Value& value = {},
                   bool require_receiver = true);
    void broadcast(std::string_view tag, const Message& message, const Value& value = {},
                   bool require_receiver = true);

    // ---- time ----
    const Time& time() const { return time_; }
    void set_time_scale(float scale);
    void set_fixed_delta_time(float dt) { time_.fixed_delta_time = dt; }
    // How many physics steps a frame of `real_dt` seconds would run if it began
    // now (0 while time stands still); a driver that feeds input before a frame
    // knows so how often the physics-step readers will see it.
    int fixed_steps_for(float real_dt) const;

    // ---- the frame ----
    // Runs one whole frame of `real_dt` seconds.
    void step(float real_dt);
    void add_system(System* s, int order = 0);
    void remove_system(System* s);

    // ---- scenes and templates ----
    // Replaces every object not kept across loads with the scene's objects.
    bool load_scene(std::string_view name, std::string* error = nullptr);
    bool load_scene_desc(const SceneDesc& desc, std::string* error = nullptr);
    // Loads at the end of the current frame (step 7).
    void request_load_scene(std::string_view name);
    // Parses on a worker; progress holds at 0.9 until allow_activation, then the
    // objects are created at the start of the next frame.
    std::shared_ptr<AsyncLoad> load_scene_async(std::string_view name);
    // Off: load_scene_async parses at once on the game thread, so a run that
    // steps frames faster than real time (headless) repeats frame for frame.
    void set_background_loading(bool on) { background_loading_ = on; }
    const std::string& active_scene() const { return active_scene_; }
    // Builds a copy of a template at a position and rotation (world space).
    GameObject* instantiate(const Template& t, const vec3& position, const quat& rotation,
                            GameObject* parent = nullptr);
    GameObject* instantiate(const Template& t, GameObject* parent = nullptr);
    GameObject* instantiate(const TemplateRef& t, const vec3& position, const quat& rotation,
                            GameObject* parent = nullptr);
    // Builds objects from data without a file (tests).
    GameObject* build_object(const ObjectDesc& desc, GameObject* parent, std::string* error = nullptr);

    // ---- events ----
    void set_event_sink(EventSink* sink) { events_ = sink; }
    EventSink* event_sink() const { return events_; }
    // Whether an event's fields are wanted: a sink is installed that records them.
    bool records_events() const { return events_ && events_->wants_fields(); }
    void emit(std::string_view kind, nlohmann::json fields) {
        if (!events_) return;
        if (events_->wants_fields()) events_->emit(kind, std::move(fields));
        else events_->count(kind);
    }
    // The same, building the fields (`make()` returns them) only when they are wanted.
    template <class F> void emit_with(std::string_view kind, F&& make) {
        if (!events_) return;
        if (events_->wants_fields()) events_->emit(kind, make());
        else events_->count(kind);
    }

    // Number of live objects.
    std::size_t object_count() const { return live_objects_; }

    // ---- internals used by objects, components and routines ----
    void on_component_added(Component& c);
    void on_active_changed(GameObject& o, bool now_active);
    void on_enabled_changed(Component& c);
    void on_tag_changed(GameObject& o, const std::string& old_tag);
    // Lists or unlists objects under their tags after their active or dying state changed.
    void sync_tag_index(GameObject& o);
    void sync_tag_index(const std::vector<GameObject*>& objects);
    std::uint64_t start_routine(Component& owner, Routine r);
    void stop_routine(Component& owner, std::uint64_t id);
    void stop_all_routines(Component& owner);
    void invoke(Component& owner, std::string_view method, float delay, float repeat);
    void cancel_invoke(Component& owner, std::string_view method);
    bool is_invoking(const Component& owner, std::string_view method) const;

private:
    friend class GameObject;
    struct Pending;
    class Scratch;
    struct BuildJob;
    struct BuildContext;

    GameObject* new_object(std::string name, GameObject* parent);
    void run_awake_enable(GameObject& o);
    void call_awake(Component& c);
    void call_enable(Component& c);
    void call_disable(Component& c);
    void queue_start(Component& c);
    void run_starts();
    void run_fixed();
    void run_phase(std::vector<Component*>& list, void (Component::*fn)());
    void run_destroys();
    void really_destroy(GameObject* obj);
    void destroy_component_now(Component* c);
    void compact();
    void unload_scene_objects();
    void activate_async();
    void finish_build(BuildJob& job, std::vector<GameObject*>& created);
    bool build_desc(const ObjectDesc& desc, GameObject* parent, BuildJob& job, std::vector<GameObject*>& created,
                    const std::string& path, BuildContext* ctx);
    GameObject* build_tree(const ObjectDesc& desc, const std::string& file, GameObject* parent, const vec3* position,
                           const quat* rotation, std::string* error, const Template* source);
    void emit_spawn(const std::string& template_name, GameObject& root);
    void discard_built(std::vector<GameObject*>& created);

    Time time_;
    double accumulator_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null = destroyed
    std::size_t live_objects_ = 0;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Tag -> objects active in the hierarchy and not dying, in creation order, so a
    // look-up never walks past inactive ones.
    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tags_;
    std::vector<Component*> updates_, late_updates_, fixed_updates_;
    std::vector<Component*> pending_start_;
    std::unique_ptr<Scheduler> scheduler_;  // every routine and scheduled call
    std::vector<Pending> destroys_;
    std::vector<Pending> due_;                                     // run_destroys' round
    std::vector<Component*> start_batch_;                          // run_starts' batch
    std::vector<std::unique_ptr<std::vector<GameObject*>>> scratch_;  // lists for tree walks
    std::size_t scratch_used_ = 0;
    std::vector<std::pair<int, System*>> systems_;
    std::string active_scene_;
    std::string requested_scene_;
    std::shared_ptr<AsyncLoad> async_;
    EventSink* events_ = nullptr;
    std::uint64_t next_serial_ = 1;
    bool compact_needed_ = false;
    bool background_loading_ = true;
    bool in_frame_ = false;
    int scene_id_ = 1;
    World* previous_ = nullptr;
};

// ---- short forms used by game code ----
inline World& world() { return World::current(); }
inline const Time& time() { return World::current().time(); }
inline GameObject* find_with_tag(std::string_view tag) { return World::current().find_with_tag(tag); }
inline void destroy(GameObject* o, float delay = 0.f) { World::current().destroy(o, delay); }
inline void destroy(Component* c, float delay = 0.f) { World::current().destroy(c, delay); }

template <class F>
void World::for_each_with_tag(std::string_view tag, F&& f) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    auto list = it->second;  // f may create, retag or deactivate objects
    for (auto* o : list)
        if (o->active_in_hierarchy() && !o->is_being_destroyed()) f(o);
}

template <class P>
GameObject* World::find_with_tag_if(std::string_view tag, P&& pred) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (auto* o : it->second)
        if (o->active_in_hierarchy() && !o->is_being_destroyed() && pred(static_cast<const GameObject&>(*o))) return o;
    return nullptr;
}

template <class F>
void World::for_each_object(F&& f) const {
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]) f(objects_[i].get());
}

template <class T>
T* World::find_object_of_type(bool include_inactive) const {
    for (auto& o : objects_) {
        if (!o || (!include_inactive && !o->active_in_hierarchy())) continue;
        if (auto* c = o->get_component<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::find_objects_of_type(bool include_inactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (!o || (!include_inactive && !o->active_in_hierarchy())) continue;
        o->get_components(out);
    }
    return out;
}

}  // namespace engine
