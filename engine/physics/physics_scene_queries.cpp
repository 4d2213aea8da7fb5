// Ray casts and overlaps against the scene, and the physics:: functions that
// ask the current scene.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_scene_rules.h"
#include "engine/physics/physics_system.h"

namespace engine {

// ---- queries ------------------------------------------------------------------------

namespace {

bool wanted(const btBroadphaseProxy* proxy, int mask, bool triggers) {
    if ((proxy->m_collisionFilterGroup & kTrigger) && !triggers) return false;
    // A body's parts are told apart when they are hit.
    auto* c = collider_proxy(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return !c || in_mask(mask, c->collider->game_object().layer());
}

struct RayQuery : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    std::vector<RaycastHit>* all = nullptr;
    const ColliderProxy* best = nullptr;
    btVector3 best_normal{0, 1, 0};
    btVector3 from, to;

    RayQuery(int m, bool t, const btVector3& f, const btVector3& e) : mask(m), triggers(t), from(f), to(e) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const ColliderProxy* p = collider_at(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!p || !in_mask(mask, p->collider->game_object().layer())) return m_closestHitFraction;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            all->push_back(hit(p, r.m_hitFraction, n));
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = p;
        best_normal = n;
        return r.m_hitFraction;
    }

    RaycastHit hit(const ColliderProxy* p, btScalar fraction, const btVector3& n) const {
        RaycastHit h;
        h.collider = p->collider;
        h.game_object = &p->collider->game_object();
        h.rigidbody = p->body ? p->body->rigidbody : nullptr;
        h.point = gv(from.lerp(to, fraction));
        h.distance = static_cast<float>(fraction * (to - from).length());
        vec3 normal = gv(n);
        float len = glm::length(normal);
        normal = len > 0.f ? normal / len : vec3(0.f, 1.f, 0.f);
        if (glm::dot(normal, gv(to - from)) > 0.f) normal = -normal;
        h.normal = normal;
        return h;
    }
};

// btCollisionWorld::rayTest, given the ray's unit direction: Bullet would work it out
// again (a square root and a division before the broadphase can start), and would
// ask the query about each candidate through one more virtual call.
void cast(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to, const vec3& dir, RayQuery& q) {
    struct Walker : btBroadphaseRayCallback {
        btTransform from, to;
        RayQuery& query;
        Walker(const btVector3& a, const btVector3& b, const vec3& d, RayQuery& rq) : query(rq) {
            from.setIdentity();
            from.setOrigin(a);
            to.setIdentity();
            to.setOrigin(b);
            auto inverse = [](float x) { return x == 0.f ? BT_LARGE_FLOAT : 1 / x; };
            m_rayDirectionInverse = btVector3(inverse(d.x), inverse(d.y), inverse(d.z));
            for (int i = 0; i < 3; ++i) m_signs[i] = m_rayDirectionInverse[i] < 0;
            m_lambda_max = detail::bt(d).dot(b - a);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (query.m_closestHitFraction == 0) return false;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (wanted(o->getBroadphaseHandle(), query.mask, query.triggers))
                btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(), query);
            return true;
        }
    } walker(from, to, dir, q);
    broadphase.rayTest(from, to, walker);
}

}  // namespace

std::optional<RaycastHit> PhysicsScene::raycast(const vec3& from, const vec3& dir, float distance, int mask,
                                                bool triggers) {
    sync_for_query();
    btVector3 a = bt(from), b = bt(from + dir * distance);
    RayQuery q(mask, triggers, a, b);
    cast(*broadphase_, a, b, dir, q);
    if (!q.best) return std::nullopt;
    return q.hit(q.best, q.m_closestHitFraction, q.best_normal);
}

std::vector<RaycastHit> PhysicsScene::raycast_all(const vec3& from, const vec3& dir, float distance, int mask,
                                                  bool triggers) {
    sync_for_query();
    std::vector<RaycastHit> hits;
    btVector3 a = bt(from), b = bt(from + dir * distance);
    RayQuery q(mask, triggers, a, b);
    q.all = &hits;
    cast(*broadphase_, a, b, dir, q);
    // Nearest first; a mesh crossed twice counts once, where the ray meets it first.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    std::vector<RaycastHit> out;
    for (auto& h : hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; }))
            out.push_back(h);
    return out;
}

std::vector<Collider*> PhysicsScene::overlap_sphere(const vec3& center, float radius, int mask, bool triggers) {
    sync_for_query();
    struct OverlapQuery : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        int mask = kAllLayers;
        bool triggers = true;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask, triggers); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > kTouch) return 0;
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
            const ColliderProxy* p = collider_proxy(other->getCollisionObject());
            // A body's part: the wrapper carries the part's own shape.
            if (!p && body_proxy(other->getCollisionObject()))
                p = static_cast<const ColliderProxy*>(other->getCollisionShape()->getUserPointer());
            if (!p || !in_mask(mask, p->collider->game_object().layer())) return 0;
            if (std::find(found.begin(), found.end(), p->collider) == found.end()) found.push_back(p->collider);
            return 0;
        }
    };
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    OverlapQuery q;
    q.self = &probe;
    q.mask = mask;
    q.triggers = triggers;
    world_->contactTest(&probe, q);
    return std::move(q.found);
}

Aabb PhysicsScene::bounds(const ColliderProxy& p) const {
    if (!p.shape) {
        vec3 at = p.collider->transform().position();
        return {at, at};
    }
    btTransform t = p.in_compound ? p.body->body->getWorldTransform() * p.body->compound->getChildTransform(p.child)
                                  : p.object->getWorldTransform();
    btVector3 mn, mx;
    p.shape->getAabb(t, mn, mx);
    return {gv(mn), gv(mx)};
}

// ---- the query functions (here, so the compiler can fold them into the scene's) ----

namespace physics {

namespace {

// Rays longer than this are cut short: Bullet's hit fractions lose precision.
constexpr float kMaxRayLength = 1e5f;
// How far the squared length of a normalised vector may stray from 1 by rounding.
constexpr float kUnitSlack = 1e-6f;

PhysicsScene* current_scene() {
    if (!World::exists()) return nullptr;
    PhysicsSystem* s = PhysicsSystem::find(World::current());
    return s ? &s->scene() : nullptr;
}

// A unit direction and a usable length, or false when the ray can hit nothing.
bool ray(const vec3& origin, const vec3& direction, float max_distance, vec3& dir, float& length) {
    const float len2 = glm::dot(direction, direction);
    // One test for the vectors: a NaN or infinity anywhere spoils the sum.
    if (std::isnan(max_distance) || !std::isfinite(origin.x + origin.y + origin.z + len2)) {
        log_error("raycast: origin, direction and distance must be finite numbers");
        return false;
    }
    if (!(max_distance > 0.f) || !(len2 > 1e-24f)) return false;
    // Most callers pass a unit direction: within rounding of unit length, dividing
    // by its length would only move it by rounding, and costs a square root and a
    // division in a row before Bullet can start.
    dir = std::abs(len2 - 1.f) <= kUnitSlack ? direction : direction * (1.f / std::sqrt(len2));
    length = std::min(max_distance, kMaxRayLength);
    return true;
}

}  // namespace

std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction, float max_distance, int layer_mask,
                                  bool hit_triggers) {
    vec3 dir;
    float length;
    PhysicsScene* s = current_scene();
    if (!s || !ray(origin, direction, max_distance, dir, length)) return std::nullopt;
    return s->raycast(origin, dir, length, layer_mask, hit_triggers);
}

std::vector<RaycastHit> raycast_all(const vec3& origin, const vec3& direction, float max_distance, int layer_mask,
                                    bool hit_triggers) {
    vec3 dir;
    float length;
    PhysicsScene* s = current_scene();
    if (!s || !ray(origin, direction, max_distance, dir, length)) return {};
    return s->raycast_all(origin, dir, length, layer_mask, hit_triggers);
}

std::vector<Collider*> overlap_sphere(const vec3& center, float radius, int layer_mask, bool hit_triggers) {
    if (!std::isfinite(center.x + center.y + center.z + radius)) {
        log_error("overlap_sphere: centre and radius must be finite numbers");
        return {};
    }
    PhysicsScene* s = current_scene();
    if (!s || !(radius > 0.f)) return {};
    return s->overlap_sphere(center, radius, layer_mask, hit_triggers);
}

}  // namespace physics

}  // namespace engine
