#pragma once
// What the physics scene's sources share: the broadphase groups, the walk up
// an object's ancestors, and the way back from a Bullet object to its proxy.
// Only engine/physics/physics_scene*.cpp include this.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_scene.h"

namespace engine {

using detail::bt;
using detail::gq;
using detail::gv;
using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Pose;

namespace scene_rules {

// Broadphase groups: what a Bullet object is, for the pair rules of PairFilter.
inline constexpr int kSolid = 1;
inline constexpr int kTrigger = 2;
inline constexpr int kDynamic = 4;
inline constexpr int kMoving = 8;  // kinematic bodies and the own objects of any body's colliders
// Closer than this counts as touching for overlap queries.
inline constexpr float kTouch = 1e-4f;

// The world pose of an object by folding in each ancestor's local pose. With
// `stop` (an ancestor or the object), also the pose in stop's local frame and
// stop's world scale. `chain` digests the ancestors, to notice re-parenting.
struct Walk {
    Pose world;
    Pose relative;
    vec3 stop_scale{1.f};
    std::size_t chain = 0;
};

inline Walk walk(const GameObject& o, const GameObject* stop) {
    Walk w;
    Pose p;
    bool above = false;
    for (const GameObject* x = &o; x; x = x->transform().parent()) {
        if (x == stop) {
            w.relative = p;
            above = true;
        }
        const Transform& t = x->transform();
        p.position = t.local_rotation() * (t.local_scale() * p.position) + t.local_position();
        p.rotation = t.local_rotation() * p.rotation;
        p.scale = t.local_scale() * p.scale;
        if (above) w.stop_scale *= t.local_scale();
        if (x != &o) w.chain = w.chain * 1000003u ^ std::hash<const void*>{}(x);
    }
    w.world = p;
    return w;
}

// Removes entry `i` by moving the last one into its place.
template <class T>
void swap_out(std::vector<std::unique_ptr<T>>& v, std::size_t i) {
    if (i + 1 != v.size()) {
        v[i] = std::move(v.back());
        v[i]->index = i;
    }
    v.pop_back();
}

template <class T>
void erase_value(std::vector<T*>& v, const T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

inline int depth_of(const GameObject& o) {
    int d = 0;
    for (const GameObject* x = o.transform().parent(); x; x = x->transform().parent()) ++d;
    return d;
}

inline bool in_mask(int mask, int layer) { return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(mask) >> layer & 1u); }

inline ColliderProxy* collider_proxy(const btCollisionObject* o) {
    return o && o->getUserIndex() == detail::kColliderProxy ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}
inline BodyProxy* body_proxy(const btCollisionObject* o) {
    return o && o->getUserIndex() == detail::kBodyProxy ? static_cast<BodyProxy*>(o->getUserPointer()) : nullptr;
}
inline BodyProxy* owner_body(const btCollisionObject* o) {
    if (auto* b = body_proxy(o)) return b;
    if (auto* c = collider_proxy(o)) return c->body;
    return nullptr;
}
// The collider behind a contact or hit on `o`; `child` picks a part of a body.
inline ColliderProxy* collider_at(const btCollisionObject* o, int child) {
    if (auto* c = collider_proxy(o)) return c;
    if (auto* b = body_proxy(o)) {
        if (child >= 0 && child < static_cast<int>(b->parts.size())) return b->parts[static_cast<std::size_t>(child)];
        if (b->parts.size() == 1) return b->parts.front();
    }
    return nullptr;
}
inline int layer_of(const btCollisionObject* o) {
    if (auto* c = collider_proxy(o)) return c->collider->game_object().layer();
    if (auto* b = body_proxy(o)) return b->rigidbody->game_object().layer();
    return 0;
}

inline btTransform standalone_transform(const ColliderProxy& p) {
    const Pose& w = p.pose;
    return bt(w.position + w.rotation * (w.scale * p.collider->shape_center()), w.rotation);
}

// A part's place in its body's object frame (the object's position and rotation).
inline vec3 part_center(const ColliderProxy& p) {
    const Pose& r = p.pose;
    return p.body_scale * r.position + r.rotation * (p.built_scale * p.collider->shape_center());
}

// ... and in Bullet's body frame, which sits at the centre of mass.
inline btTransform child_transform(const ColliderProxy& p) {
    return bt(part_center(p) - p.body->com, p.pose.rotation);
}

// Bullet's body pose for an object pose: moved out to the centre of mass.
inline btTransform body_transform(const Pose& object, const vec3& com) {
    return bt(object.position + object.rotation * com, object.rotation);
}

}  // namespace scene_rules

using namespace scene_rules;

struct PhysicsScene::Pair {
    ColliderProxy* a = nullptr;  // the one with the lower serial
    ColliderProxy* b = nullptr;
    std::uint64_t sa = 0, sb = 0;
    float depth = 0;
    vec3 point{0.f};
    vec3 normal{0.f, 1.f, 0.f};  // from b toward a
    bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool same(const Pair& o) const { return sa == o.sa && sb == o.sb; }
    bool trigger() const { return a->trigger || b->trigger; }
};

}  // namespace engine
