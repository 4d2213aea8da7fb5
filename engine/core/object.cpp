/*
 * Implements the object tree: slot tables behind the handles, transforms, game objects that own
 * components, and message delivery. Transforms store local values, and world values are worked out
 * by walking up the parents, so world setters first convert into the parent's axes. Changes of
 * tag, active state or enabled flag are stored here and then reported to the World, which also
 * runs routines and delayed calls. Messages are looked up as ids and then offered to each
 * component of an object, with broadcasts continuing down through the active children.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// ---- handles ---------------------------------------------------------------

namespace detail {

// Reuses the most recently freed index before growing the table. The generation is left alone
// here, since release has already advanced it for the next occupant.
std::uint32_t SlotTable::alloc(void* ptr) {
    std::uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[i].ptr = ptr;
    return i;
}

void SlotTable::release(std::uint32_t index) {
    Slot& s = slots_[index];
    s.ptr = nullptr;
    // Advancing the generation makes handles to the old occupant stop matching once the index is
    // reused.
    if (++s.gen == 0) s.gen = 1;  // 0 means "empty handle"
    free_.push_back(index);
}

SlotTable& object_slots() {
    // Built on first use, so it exists even for an object created during another file's static
    // initialisation.
    static SlotTable t;
    return t;
}
SlotTable& component_slots() {
    static SlotTable t;
    return t;
}

}  // namespace detail

// ---- transform -------------------------------------------------------------

vec3 Transform::position() const {
    if (!parent_) return local_position_;
    // The parent's transform_point applies its own scale, rotation and offset, then passes the
    // result on up to the root.
    return parent_->transform_.transform_point(local_position_);
}

quat Transform::rotation() const {
    if (!parent_) return local_rotation_;
    return parent_->transform_.rotation() * local_rotation_;
}

vec3 Transform::lossy_scale() const {
    if (!parent_) return local_scale_;
    // Scales multiply axis by axis and ignore rotation, so this is approximate under a turned
    // child: a parent scale of (2, 1, 1) still counts on the child's X even when that axis points
    // along the parent's Z.
    return parent_->transform_.lossy_scale() * local_scale_;
}

void Transform::set_position(const vec3& p) {
    local_position_ = parent_ ? parent_->transform_.inverse_transform_point(p) : p;
    touch();
}

void Transform::set_rotation(const quat& q) {
    quat n = glm::normalize(q);
    // Removes the parent's world rotation from the left, the reverse of the product in rotation().
    // Normalizing stops rounding errors from building up over repeated turns.
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->transform_.rotation()) * n) : n;
    touch();
}

void Transform::translate(const vec3& d, bool world_space) {
    // A local offset is turned by the rotation but not scaled, so (0, 0, 1) moves one world unit
    // forward whatever the object's scale.
    set_position(position() + (world_space ? d : rotation() * d));
}

void Transform::rotate(const vec3& e, bool world_space) {
    quat r = euler(e);
    if (world_space) {
        // Multiplying on the left turns about the world axes; the other branch multiplies on the
        // right and turns about the object's own axes.
        set_rotation(r * rotation());
    } else {
        local_rotation_ = glm::normalize(local_rotation_ * r);
        touch();
    }
}

void Transform::rotate_around(const vec3& point, const vec3& axis, float degrees) {
    quat r = angle_axis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount. About the
    // origin, 90 degrees around Y takes (0, 0, 1) to (1, 0, 0).
    set_position(point + r * (position() - point));
    set_rotation(r * rotation());
}

void Transform::look_at(const vec3& target, const vec3& up) {
    vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(d) < 1e-9f) return;
    set_rotation(look_rotation(d, up));
}

mat4 Transform::local_matrix() const {
    // Read from right to left: scale, then rotate, then translate, the same order as
    // transform_point.
    return glm::translate(mat4(1.f), local_position_) * glm::mat4_cast(local_rotation_) * glm::scale(mat4(1.f), local_scale_);
}

mat4 Transform::local_to_world() const {
    mat4 m = local_matrix();
    return parent_ ? parent_->transform_.local_to_world() * m : m;
}

vec3 Transform::transform_point(const vec3& p) const {
    vec3 local = local_rotation_ * (local_scale_ * p) + local_position_;
    return parent_ ? parent_->transform_.transform_point(local) : local;
}

vec3 Transform::inverse_transform_point(const vec3& p) const {
    // Undoes transform_point in reverse: the ancestors first, then this object's offset, rotation
    // and scale.
    vec3 in_parent = parent_ ? parent_->transform_.inverse_transform_point(p) : p;
    vec3 v = glm::inverse(local_rotation_) * (in_parent - local_position_);
    // A scale of about 0 cannot be undone; that axis yields 0 instead of infinity.
    auto safe = [](float s) { return std::abs(s) < 1e-12f ? 0.f : 1.f / s; };
    return v * vec3(safe(local_scale_.x), safe(local_scale_.y), safe(local_scale_.z));
}

void Transform::set_parent(GameObject* parent, bool keep_world_pose) {
    // Setting the current parent again changes nothing, not even the place among siblings.
    if (parent == parent_) return;
    // Walks up from the new parent, which also catches the object itself. A cycle would make every
    // walk up the parents endless.
    for (GameObject* p = parent; p; p = p->transform_.parent_)
        if (p == owner_) {
            log_error("set_parent: '" + owner_->name() + "' cannot become a child of its own descendant");
            return;
        }
    // Must be read before parent_ changes, because world values are computed through the old
    // parent.
    vec3 wp = position();
    quat wr = rotation();
    vec3 ws = lossy_scale();
    if (parent_) {
        auto& c = parent_->transform_.children_;
        c.erase(std::remove(c.begin(), c.end(), owner_), c.end());
    }
    parent_ = parent;
    // Whatever is above an object is as old as it, for settled_change_count().
    for (GameObject* p = parent_; p && p->transform_.made_at_ > made_at_; p = p->transform_.parent_)
        p->transform_.made_at_ = made_at_;
    touch();
    if (parent_) {
        // The object becomes the last sibling and takes over the parent's scene; detaching to no
        // parent leaves scene_ as it was.
        parent_->transform_.children_.push_back(owner_);
        owner_->scene_ = parent_->scene_;
    }
    if (keep_world_pose) {
        set_position(wp);
        set_rotation(wr);
        // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent's scale is about 0 keeps the world value.
        vec3 ps = parent_ ? parent_->transform_.lossy_scale() : vec3(1.f);
        auto safe = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
        local_scale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    }
    // A constructed object whose effective state flips is reported to the World. The last branch,
    // for an object still under construction or one that stays inactive, only recomputes the flags
    // down the tree.
    bool parent_active = !parent_ || parent_->active_in_hierarchy();
    if (owner_->constructed_ && parent_active && owner_->active_self_) {
        if (!owner_->active_in_hierarchy_) owner_->world().on_active_changed(*owner_, true);
    } else if (owner_->constructed_ && owner_->active_in_hierarchy_ && !parent_active) {
        owner_->world().on_active_changed(*owner_, false);
    } else {
        owner_->refresh_active(parent_active);
    }
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& c = parent_->transform_.children_;
    return static_cast<int>(std::find(c.begin(), c.end(), owner_) - c.begin());
}

void Transform::set_sibling_index(int index) {
    if (!parent_) return;
    auto& c = parent_->transform_.children_;
    c.erase(std::remove(c.begin(), c.end(), owner_), c.end());
    // Clamped after the removal, so the largest index is the end of the list without this object:
    // in A, B, C, moving A to 5 gives index 2 and the order B, C, A.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, owner_);
}

// Walks the path one part at a time from this transform. Empty parts are skipped, so an empty path
// returns this object and a leading slash does not start at the root. Going above the root with
// ".." gives null, and among siblings of the same name the first one not being destroyed wins.
GameObject* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        GameObject* next = nullptr;
        if (part == "..") {
            next = t->parent_;
        } else {
            for (auto* ch : t->children_)
                if (ch->name() == part && !ch->is_being_destroyed()) {
                    next = ch;
                    break;
                }
        }
        if (!next) return nullptr;
        t = &next->transform_;
    }
    return t->owner_;
}

GameObject& Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = &t->parent_->transform_;
    return *t->owner_;
}

bool Transform::is_child_of(const GameObject& ancestor) const {
    // Starts at the object itself, so an object counts as its own child.
    for (const GameObject* p = owner_; p; p = p->transform_.parent_)
        if (p == &ancestor) return true;
    return false;
}

// ---- game object -----------------------------------------------------------

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    std::uint32_t i = detail::object_slots().alloc(this);
    // The generation is read after alloc, so the handle matches this occupancy of the slot until
    // the destructor releases it.
    handle_ = {i, detail::object_slots().gen(i)};
}

GameObject::~GameObject() { detail::object_slots().release(handle_.index); }

void GameObject::set_tag(std::string_view tag) {
    if (tag_ == tag) return;
    // Kept because tag_ is already overwritten when the World is told, and the World needs both
    // names.
    std::string old = tag_;
    tag_ = std::string(tag);
    world_->on_tag_changed(*this, old);
}

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log_error("layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0-31");
        return;
    }
    // Counts real changes only; setting the same layer again leaves the counter alone.
    if (layer != layer_) ++layer_changes_;
    layer_ = layer;
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // active_self_ is the object's own wish, active_in_hierarchy_ the effective state. Switching a
    // child on under an inactive parent stores the wish, but now stays false and nothing is
    // reported.
    bool parent_active = !transform_.parent_ || transform_.parent_->active_in_hierarchy_;
    bool now = parent_active && active_self_;
    // Before construction is finished the flags are updated without an activation report to the
    // World.
    if (!constructed_) {
        refresh_active(parent_active);
        return;
    }
    if (now != active_in_hierarchy_) world_->on_active_changed(*this, now);
}

void GameObject::refresh_active(bool parent_active) {
    active_in_hierarchy_ = parent_active && active_self_;
    // Comes after the flag is set, so the World sees the new state of this object; the children
    // then follow with it as their parent state.
    world_->sync_tag_index(*this);
    for (auto* c : transform_.children_) c->refresh_active(active_in_hierarchy_);
}

Component* GameObject::get_component(std::string_view type_name) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->type().name == type_name) return c.get();
    return nullptr;
}

Component* GameObject::add_component(std::string_view type_name) {
    const TypeInfo* t = find_type(type_name);
    if (!t) {
        log_error("add_component: unknown component type '" + std::string(type_name) + "'");
        return nullptr;
    }
    auto c = t->factory();
    Component* raw = c.get();
    // Set before attaching, because message delivery and name lookups read type_ from every
    // attached component.
    raw->type_ = t;
    attach_component(std::move(c));
    return raw;
}

void GameObject::attach_component(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    std::uint32_t i = detail::component_slots().alloc(raw);
    raw->handle_ = {i, detail::component_slots().gen(i)};
    components_.push_back(std::move(c));
    // Told last, once the owner, handle and place in the list are all set. The object owns the
    // component from here on.
    world_->on_component_added(*raw);
}

void GameObject::send_message(std::string_view name, const Value& value, bool require_receiver) {
    // find_message does not intern: an unknown name gives -1, which reaches no handler but is
    // still emitted as an event and can still be logged as having no receiver.
    deliver(find_message(name), name, value, require_receiver);
}

void GameObject::deliver(MessageId id, std::string_view name, const Value& value, bool require_receiver) {
    world_->emit_with("message", [&] {
        nlohmann::json e = {{"name", std::string(name)}, {"to", name_}, {"tag", tag_}};
        if (!value.is_none()) e["value"] = value.to_string();
        return e;
    });
    bool handled = false;
    if (id >= 0 && active_in_hierarchy_ && !destroying_) {
        // Index loop: a handler may add components to this object.
        std::size_t n = components_.size();
        for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
            // Fetched anew on each pass, since adding a component can move the list's storage
            // while the component itself stays in place.
            Component* c = components_[i].get();
            const HandlerInfo* h = c->type_->find_handler(id);
            if (!h || c->destroying_) continue;
            try {
                if (h->call(*h, *c, value)) handled = true;
            } catch (const std::exception& e) {
                // A handler that throws a standard exception is logged and does not count as
                // having handled the message; the remaining components still get it.
                log_error("message '" + std::string(name) + "' to '" + name_ + "' (" + c->type_->name +
                          ") failed: " + e.what());
            }
        }
    }
    if (!handled && require_receiver)
        log("SendMessage " + std::string(name) + " has no receiver on '" + name_ + "'");
}

void GameObject::broadcast_message(std::string_view name, const Value& value, bool require_receiver) {
    broadcast(find_message(name), name, value, require_receiver);
}

void GameObject::broadcast_message(const Message& message, const Value& value, bool require_receiver) {
    broadcast(message.id(), message.name(), value, require_receiver);
}

void GameObject::broadcast(MessageId id, std::string_view name, const Value& value, bool require_receiver) {
    if (!active_in_hierarchy_) return;
    deliver(id, name, value, require_receiver);
    // Copied because a handler may reparent objects and change the list during the loop. It is
    // taken after deliver, so children added by this object's own handlers are included.
    auto children = transform_.children_;
    // Passing false means only the object the broadcast began at can report a missing receiver.
    for (auto* c : children) c->broadcast(id, name, value, false);
}

std::string GameObject::path() const {
    std::string p = name_;
    // Puts each ancestor in front, giving "Level/Door/Handle" for a Handle inside Door inside
    // Level.
    for (GameObject* o = transform_.parent_; o; o = o->transform_.parent_) p = o->name_ + "/" + p;
    return p;
}

// ---- component -------------------------------------------------------------

Component::Component() = default;

Component::~Component() {
    // Generation 0 marks a component that was never attached and so holds no slot to give back.
    if (handle_.gen != 0) detail::component_slots().release(handle_.index);
}

const std::string& Component::type_name() const { return type_->name; }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Goes through object_, as do the calls below, so the component must be attached first.
    object_->world_->on_enabled_changed(*this);
}

std::uint64_t Component::start_routine(Routine routine) {
    return object_->world_->start_routine(*this, std::move(routine));
}
void Component::stop_routine(std::uint64_t id) { object_->world_->stop_routine(*this, id); }
void Component::stop_all_routines() { object_->world_->stop_all_routines(*this); }
// Shares one World call with invoke_repeating; the single form passes a rate of 0.
void Component::invoke(std::string_view method, float delay) { object_->world_->invoke(*this, method, delay, 0.f); }
void Component::invoke_repeating(std::string_view method, float delay, float rate) {
    object_->world_->invoke(*this, method, delay, rate);
}
void Component::cancel_invoke(std::string_view method) { object_->world_->cancel_invoke(*this, method); }
bool Component::is_invoking(std::string_view method) const { return object_->world_->is_invoking(*this, method); }

}  // namespace engine
