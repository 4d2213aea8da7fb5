#pragma once
// Game objects, their transforms and the component base class.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/message.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

class World;
class GameObject;
class Component;
struct TypeInfo;
class Collider;     // engine/physics
struct Collision;   // engine/physics
class Routine;      // engine/core/routine.h

// Position, rotation and scale relative to the parent; ordered children.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& game_object() const { return *owner_; }

    const vec3& local_position() const { return local_position_; }
    const quat& local_rotation() const { return local_rotation_; }
    const vec3& local_scale() const { return local_scale_; }
    void set_local_position(const vec3& p) { local_position_ = p; touch(); }
    void set_local_rotation(const quat& q) { local_rotation_ = glm::normalize(q); touch(); }
    void set_local_scale(const vec3& s) { local_scale_ = s; touch(); }
    vec3 local_euler_angles() const { return to_euler(local_rotation_); }
    void set_local_euler_angles(const vec3& e) { local_rotation_ = euler(e); touch(); }

    vec3 position() const;
    quat rotation() const;
    void set_position(const vec3& p);
    void set_rotation(const quat& q);
    vec3 euler_angles() const { return to_euler(rotation()); }
    void set_euler_angles(const vec3& e) { set_rotation(euler(e)); }
    vec3 lossy_scale() const;

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }

    // Moves by `delta`, in world space or in the object's own axes.
    void translate(const vec3& delta, bool world_space = false);
    // Rotates by Euler degrees about the object's own axes, or the world's.
    void rotate(const vec3& euler_degrees, bool world_space = false);
    void rotate_around(const vec3& point, const vec3& axis, float degrees);
    void look_at(const vec3& target, const vec3& up = kUp);

    mat4 local_to_world() const;
    // The local position, rotation and scale as one matrix (local_to_world's own factor).
    mat4 local_matrix() const;
    vec3 transform_point(const vec3& p) const;
    vec3 inverse_transform_point(const vec3& p) const;
    vec3 transform_direction(const vec3& d) const { return rotation() * d; }
    vec3 inverse_transform_direction(const vec3& d) const { return glm::inverse(rotation()) * d; }

    GameObject* parent() const { return parent_; }
    // Re-parents; keeps the world pose unless keep_world_pose is false.
    void set_parent(GameObject* parent, bool keep_world_pose = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    GameObject* child(int i) const { return children_[static_cast<std::size_t>(i)]; }
    const std::vector<GameObject*>& children() const { return children_; }
    int sibling_index() const;
    void set_sibling_index(int index);
    // Child by name, or by a "a/b/c" path below this object.
    GameObject* find(std::string_view path) const;
    GameObject& root() const;
    bool is_child_of(const GameObject& ancestor) const;

    // Bumped by every pose or parent change of any transform, so caches of world
    // poses (physics) can tell cheaply that nothing has moved.
    static std::uint64_t change_count() { return changes_; }
    // Whether this transform or one above it has changed since change_count() was
    // `count`: its world pose can only have moved if so.
    bool changed_since(std::uint64_t count) const;
    // The same for this transform and those above it up to `stop` (an ancestor),
    // not `stop` nor any above it: whether its pose relative to `stop` may have moved.
    bool changed_below(std::uint64_t count, const GameObject* stop) const;

    // Changes of transforms made before the last settle() (or below one of those),
    // counted apart: a cache of world poses that has taken in everything made up to
    // its last settle() can skip its walk while only newer objects were moved (a
    // blast setting out its pieces one by one).
    static std::uint64_t settled_change_count() { return settled_changes_; }
    // From now on, every transform made so far counts as settled.
    static void settle() { settled_from_ = ++changes_; }

private:
    friend class World;
    friend class GameObject;
    void touch() {
        changed_at_ = ++changes_;
        if (made_at_ < settled_from_) ++settled_changes_;
    }
    static inline std::uint64_t changes_ = 0;
    static inline std::uint64_t settled_from_ = 0;
    static inline std::uint64_t settled_changes_ = 0;
    std::uint64_t changed_at_ = 0;  // change_count() just after this transform's last change
    // change_count() when it was made, or the earliest of those below it when older
    // objects were moved under it: never later than any transform below it.
    std::uint64_t made_at_ = changes_;
    GameObject* owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    vec3 local_position_{0.f};
    quat local_rotation_{1.f, 0.f, 0.f, 0.f};
    vec3 local_scale_{1.f};
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string_view tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer);
    // Bumped by every layer change of any object, so caches of layers (physics)
    // can tell cheaply that none changed.
    static std::uint64_t layer_changes() { return layer_changes_; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* get_component() const;
    template <class T> void get_components(std::vector<T*>& out) const;
    // The first component of type T for which `pred(const T&)` holds.
    template <class T, class P> T* find_component(P&& pred) const;
    template <class T> T* get_component_in_children(bool include_inactive = false) const;
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    // The same components in the same order, handed to f(T*) without building a
    // list; f must leave the hierarchy as it is.
    template <class T, class F> void for_each_component_in_children(bool include_inactive, F&& f) const;
    template <class T> T* get_component_in_parent() const;
    Component* get_component(std::string_view type_name) const;
    // Adds a component; awake (and on_enable) run at once when the object is active.
    template <class T> T* add_component();
    Component* add_component(std::string_view type_name);

    // Calls the method `name` on every component, in order, disabled ones too;
    // an inactive object receives nothing. Logs when nothing handled it and
    // require_receiver is set.
    void send_message(std::string_view name, const Value& value = {}, bool require_receiver = true);
    // The same, by a name interned once (no string work per send).
    void send_message(const Message& message, const Value& value = {}, bool require_receiver = true) {
        deliver(message.id(), message_name(message.id()), value, require_receiver);
    }
    // The same message to this object and every active descendant.
    void broadcast_message(std::string_view name, const Value& value = {}, bool require_receiver = true);
    void broadcast_message(const Message& message, const Value& value = {}, bool require_receiver = true);

    Ref<GameObject> ref() { return Ref<GameObject>(this); }
    detail::HandleId handle_id() const { return handle_; }
    // Creation order across the whole run.
    std::uint64_t serial() const { return serial_; }
    int scene() const { return scene_; }
    bool is_being_destroyed() const { return destroying_; }
    World& world() const { return *world_; }
    // "Root/child/name" path from the top of the hierarchy.
    std::string path() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name);
    void attach_component(std::unique_ptr<Component> c);
    void refresh_active(bool parent_active);
    // id is -1 for a name no handler has ever had.
    void deliver(MessageId id, std::string_view name, const Value& value, bool require_receiver);
    void broadcast(MessageId id, std::string_view name, const Value& value, bool require_receiver);

    static inline std::uint64_t layer_changes_ = 0;
    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroying_ = false;
    bool constructed_ = false;  // callbacks may run (off while a scene is being built)
    bool in_tag_index_ = false;  // listed under its tag: active in the hierarchy and not dying
    int scene_ = 0;
    std::uint64_t serial_ = 0;
    std::size_t world_index_ = 0;
    detail::HandleId handle_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

inline bool Transform::changed_since(std::uint64_t count) const {
    for (const Transform* t = this; t; t = t->parent_ ? &t->parent_->transform_ : nullptr)
        if (t->changed_at_ > count) return true;
    return false;
}

inline bool Transform::changed_below(std::uint64_t count, const GameObject* stop) const {
    for (const Transform* t = this; t && t->owner_ != stop; t = t->parent_ ? &t->parent_->transform_ : nullptr)
        if (t->changed_at_ > count) return true;
    return false;
}

// Base of every component. Callbacks run in the engine's fixed order.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& game_object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    const std::string& tag() const { return object_->tag(); }
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const { return enabled_ && object_->active_in_hierarchy(); }
    const TypeInfo& type() const { return *type_; }
    const std::string& type_name() const;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_destroy() {}

    template <class T> T* get_component() const { return object_->get_component<T>(); }
    void send_message(std::string_view name, const Value& value = {}, bool require_receiver = true) {
        object_->send_message(name, value, require_receiver);
    }
    void send_message(const Message& message, const Value& value = {}, bool require_receiver = true) {
        object_->send_message(message, value, require_receiver);
    }

    // Routines owned by this component; they end with its object's deactivation
    // or destruction. Returns an id for stop_routine (0 when not started).
    std::uint64_t start_routine(Routine routine);
    void stop_routine(std::uint64_t id);
    void stop_all_routines();
    // Calls the registered method `method` of this component after `delay`
    // seconds of game time.
    void invoke(std::string_view method, float delay);
    void invoke_repeating(std::string_view method, float delay, float rate);
    // Cancels this component's pending calls of `method` (all when empty).
    void cancel_invoke(std::string_view method = {});
    bool is_invoking(std::string_view method = {}) const;

    detail::HandleId handle_id() const { return handle_; }
    std::uint64_t serial() const { return serial_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // Destroyed, and gone at the frame's end (the look-ups skip it already).
    bool is_being_destroyed() const { return destroying_; }

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    detail::HandleId handle_;
    std::uint64_t serial_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool enable_called_ = false;  // on_enable ran without a matching on_disable
    bool in_update_lists_ = false;
    bool destroying_ = false;
    int scheduled_count_ = 0;  // live routines and pending calls, so most stop calls cost nothing
};

// ---- templates -------------------------------------------------------------

template <class T>
T* GameObject::get_component() const {
    for (auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::get_components(std::vector<T*>& out) const {
    for (auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T, class P>
T* GameObject::find_component(P&& pred) const {
    for (auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get()); t && pred(static_cast<const T&>(*t))) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = get_component<T>()) return t;
    for (auto* ch : transform_.children_) {
        if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    for_each_component_in_children<T>(include_inactive, [&](T* t) { out.push_back(t); });
    return out;
}

template <class T, class F>
void GameObject::for_each_component_in_children(bool include_inactive, F&& f) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) f(t);
    }
    for (auto* ch : transform_.children_) ch->for_each_component_in_children<T>(include_inactive, f);
}

template <class T>
T* GameObject::get_component_in_parent() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_) {
        if (auto* t = o->get_component<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine

#include "engine/core/registry.h"

namespace engine {
template <class T>
T* GameObject::add_component() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    raw->type_ = &detail::type_info_for<T>();
    attach_component(std::move(c));
    return raw;
}

template <class T>
T* FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::component_of(GameObject* o) {
    return o->get_component<T>();
}
}  // namespace engine
