#include "engine/physics/physics_scene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_terrain_contact.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_system.h"

namespace engine {

using detail::bt;
using detail::gq;
using detail::gv;
using detail::BodyProxy;
using detail::ColliderProxy;
using detail::Pose;

// ---- conversions and shared rules -------------------------------------------

namespace {

// Broadphase groups: what a Bullet object is, for the pair rules of PairFilter.
constexpr int kSolid = 1;
constexpr int kTrigger = 2;
constexpr int kDynamic = 4;
constexpr int kMoving = 8;  // kinematic bodies and the own objects of any body's colliders
// Closer than this counts as touching for overlap queries.
constexpr float kTouch = 1e-4f;

// The world pose of an object by folding in each ancestor's local pose. With
// `stop` (an ancestor or the object), also the pose in stop's local frame and
// stop's world scale. `chain` digests the ancestors, to notice re-parenting.
struct Walk {
    Pose world;
    Pose relative;
    vec3 stop_scale{1.f};
    std::size_t chain = 0;
};

Walk walk(const GameObject& o, const GameObject* stop) {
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

int depth_of(const GameObject& o) {
    int d = 0;
    for (const GameObject* x = o.transform().parent(); x; x = x->transform().parent()) ++d;
    return d;
}

bool in_mask(int mask, int layer) { return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(mask) >> layer & 1u); }

ColliderProxy* collider_proxy(const btCollisionObject* o) {
    return o && o->getUserIndex() == detail::kColliderProxy ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}
BodyProxy* body_proxy(const btCollisionObject* o) {
    return o && o->getUserIndex() == detail::kBodyProxy ? static_cast<BodyProxy*>(o->getUserPointer()) : nullptr;
}
BodyProxy* owner_body(const btCollisionObject* o) {
    if (auto* b = body_proxy(o)) return b;
    if (auto* c = collider_proxy(o)) return c->body;
    return nullptr;
}
// The collider behind a contact or hit on `o`; `child` picks a part of a body.
ColliderProxy* collider_at(const btCollisionObject* o, int child) {
    if (auto* c = collider_proxy(o)) return c;
    if (auto* b = body_proxy(o)) {
        if (child >= 0 && child < static_cast<int>(b->parts.size())) return b->parts[static_cast<std::size_t>(child)];
        if (b->parts.size() == 1) return b->parts.front();
    }
    return nullptr;
}
int layer_of(const btCollisionObject* o) {
    if (auto* c = collider_proxy(o)) return c->collider->game_object().layer();
    if (auto* b = body_proxy(o)) return b->rigidbody->game_object().layer();
    return 0;
}

// Which Bullet objects may meet at all: two solids when one is a dynamic body,
// a trigger and anything (so projectiles moved by their transforms need no body),
// two triggers when one moves; never two parts of the same body, nor two solid
// bodies of one figure (bodies nested under one another, such as the limbs of a
// ragdoll without joints: they would wedge into each other where they start).
struct PairFilter : btOverlapFilterCallback {
    const PhysicsScene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int a = p0->m_collisionFilterGroup;
        const int b = p1->m_collisionFilterGroup;
        bool ok;
        if ((a & kSolid) && (b & kSolid)) ok = ((a | b) & kDynamic) != 0;
        else if ((a & kTrigger) && (b & kTrigger)) ok = ((a | b) & (kDynamic | kMoving)) != 0;
        else ok = true;
        if (!ok) return false;
        BodyProxy* ba = owner_body(static_cast<const btCollisionObject*>(p0->m_clientObject));
        BodyProxy* bb = owner_body(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!ba || !bb) return true;
        if (ba == bb) return false;
        const bool solids = (a & kSolid) && (b & kSolid);
        return !solids || scene->figure_of(*ba) != scene->figure_of(*bb);
    }
};

// Layer rules per pair, and trigger pairs kept up to date even when nothing is awake.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!physics::layers_collide(layer_of(a), layer_of(b))) return false;
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        if (!trigger && !a->isActive() && !b->isActive()) return false;
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
};

// Where a sphere swept along a fast body's motion first meets something solid it
// could collide with (not the body itself, nor what the pair rules keep apart),
// when the body is moving into it.
class SweepStop : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepStop(btRigidBody& me, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs,
              btDispatcher& dispatcher, btScalar allowed_penetration)
        : ClosestConvexResultCallback(from, to), me_(me), pairs_(pairs), dispatcher_(dispatcher),
          allowed_penetration_(allowed_penetration) {
        m_collisionFilterGroup = me.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me.getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == &me_ || !other->hasContactResponse() || !ClosestConvexResultCallback::needsCollision(proxy))
            return false;
        if (!pairs_.needsBroadphaseCollision(me_.getBroadphaseHandle(), proxy)) return false;
        return dispatcher_.needsCollision(&me_, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        if (r.m_hitCollisionObject == &me_ || !r.m_hitCollisionObject->hasContactResponse()) return 1;
        const btVector3 normal =
            normal_in_world ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Grazing or leaving: not in the way.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowed_penetration_) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
    }

private:
    btRigidBody& me_;
    btOverlappingPairCache& pairs_;
    btDispatcher& dispatcher_;
    btScalar allowed_penetration_;
};

// Bullet stops fast bodies at what lies in their way only when their shape is
// convex, and every body here is a compound of its parts; so each step sweeps the
// body's sphere itself, whatever its shape, and moves the body only up to the
// first thing the sphere meets, where the contacts take over on the next step.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar dt) override {
        btTransform next;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            body.setHitFraction(1);
            if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
            body.predictIntegratedTransform(dt, next);
            const btVector3& from = body.getWorldTransform().getOrigin();
            const btScalar threshold = body.getCcdSquareMotionThreshold();
            if (getDispatchInfo().m_useContinuous && threshold > 0 && (next.getOrigin() - from).length2() > threshold) {
                SweepStop stop(body, from, next.getOrigin(), *getBroadphase()->getOverlappingPairCache(),
                               *getDispatcher(), getDispatchInfo().m_allowedCcdPenetration);
                btSphereShape ball(body.getCcdSweptSphereRadius());
                btTransform to(body.getWorldTransform().getBasis(), next.getOrigin());
                convexSweepTest(&ball, body.getWorldTransform(), to, stop);
                if (stop.hasHit() && stop.m_closestHitFraction < 1)
                    body.predictIntegratedTransform(dt * stop.m_closestHitFraction, next);
            }
            body.proceedToTransform(next);
        }
    }
};

// Bullet's damping factor per second for "v /= 1 + drag x dt" each step of dt.
btScalar damping(float drag, float dt) {
    if (!(drag > 0.f) || !(dt > 0.f)) return 0;
    return std::clamp<btScalar>(1 - std::pow(1 + drag * dt, -1 / dt), 0, 1);
}

}  // namespace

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

// ---- set-up ---------------------------------------------------------------------

PhysicsScene::PhysicsScene() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.get());
    box_terrain_ = std::make_unique<detail::BoxTerrainContacts>();
    box_terrain_->register_with(*dispatcher_);
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // New pairs are looked for once per step, not on every bounds update: a frame
    // moves the same bodies' bounds several times (queries, then the step itself).
    broadphase->m_deferedcollide = true;
    broadphase_ = std::move(broadphase);
    auto filter = std::make_unique<PairFilter>();
    filter->scene = this;
    filter_ = std::move(filter);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(bt(physics::gravity()));
    // Bodies at rest sleep after half a second still (Bullet's two seconds kept a
    // fallen body simulated for most of the few seconds it lies there).
    gDeactivationTime = 0.5f;
    // Static colliders sleep and are moved by hand; only awake bodies need new bounds each step.
    world_->setForceUpdateAllAabbs(false);
    seen_layer_rules_ = detail::layer_rules_version();
}

PhysicsScene::~PhysicsScene() {
    // Normally empty by now; let go of whatever is left without touching its owners' callbacks.
    for (auto& b : bodies_) {
        if (b->in_world) world_->removeRigidBody(b->body.get());
        b->rigidbody->proxy_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->collider->proxy_ = nullptr;
    }
    for (auto& b : bodies_) b->body.reset();
}

// ---- membership -------------------------------------------------------------------

void PhysicsScene::add(Collider& c) {
    if (c.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->index = colliders_.size();
    c.proxy_ = p.get();
    pending_.push_back(p.get());
    colliders_.push_back(std::move(p));
}

void PhysicsScene::remove(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    if (p->pending) erase_value(pending_, p);
    else detach(*p, true);
    drop_pairs(p);
    c.proxy_ = nullptr;
    swap_out(colliders_, p->index);
}

void PhysicsScene::add(Rigidbody& rb) {
    if (rb.proxy_) return;
    GameObject& o = rb.game_object();
    if (body_of_.count(&o)) {
        log_error("Rigidbody: '" + o.name() + "' already has a body; this one is ignored");
        return;
    }
    auto b = std::make_unique<BodyProxy>();
    b->rigidbody = &rb;
    b->index = bodies_.size();
    b->depth = depth_of(o);
    rb.proxy_ = b.get();
    body_of_[&o] = b.get();
    dirty_bodies_.push_back(b.get());
    bodies_.push_back(std::move(b));
    // Colliders at and below now move with it (up to a nearer body).
    for (Collider* c : o.get_components_in_children<Collider>(true))
        if (c->proxy_ && !c->proxy_->pending) repend(*c->proxy_);
}

void PhysicsScene::remove(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // Its colliders become static or join a body further up.
    for (ColliderProxy* p : std::vector<ColliderProxy*>(b->parts)) repend(*p);
    for (ColliderProxy* p : std::vector<ColliderProxy*>(b->followers)) repend(*p);
    erase_value(dirty_bodies_, b);
    if (b->in_world) world_->removeRigidBody(b->body.get());
    body_of_.erase(&rb.game_object());
    rb.proxy_ = nullptr;
    swap_out(bodies_, b->index);
}

BodyProxy* PhysicsScene::body_above(const GameObject& o) const {
    if (body_of_.empty()) return nullptr;
    for (const GameObject* x = &o; x; x = x->transform().parent()) {
        auto it = body_of_.find(x);
        if (it != body_of_.end()) return it->second;
    }
    return nullptr;
}

const GameObject* PhysicsScene::figure_of(const BodyProxy& b) const {
    const GameObject* top = &b.rigidbody->game_object();
    for (const GameObject* x = top->transform().parent(); x; x = x->transform().parent())
        if (body_of_.count(x)) top = x;
    return top;
}

void PhysicsScene::mark_dirty(BodyProxy& b) {
    if (std::find(dirty_bodies_.begin(), dirty_bodies_.end(), &b) == dirty_bodies_.end()) dirty_bodies_.push_back(&b);
    b.parts_dirty = true;
}

void PhysicsScene::drop_pairs(const ColliderProxy* p) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [p](const Pair& q) { return q.a == p || q.b == p; }),
                 pairs_.end());
}

// ---- making Bullet objects -----------------------------------------------------------

namespace {

btTransform standalone_transform(const ColliderProxy& p) {
    const Pose& w = p.pose;
    return bt(w.position + w.rotation * (w.scale * p.collider->shape_center()), w.rotation);
}

// A part's place in its body's object frame (the object's position and rotation).
vec3 part_center(const ColliderProxy& p) {
    const Pose& r = p.pose;
    return p.body_scale * r.position + r.rotation * (p.built_scale * p.collider->shape_center());
}

// ... and in Bullet's body frame, which sits at the centre of mass.
btTransform child_transform(const ColliderProxy& p) {
    return bt(part_center(p) - p.body->com, p.pose.rotation);
}

// Bullet's body pose for an object pose: moved out to the centre of mass.
btTransform body_transform(const Pose& object, const vec3& com) {
    return bt(object.position + object.rotation * com, object.rotation);
}

// The space a part fills, for where the mass lies; shapes with no inside weigh as their bounds.
float part_volume(const btCollisionShape& s) {
    constexpr float kPi = 3.14159265f;
    switch (s.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(s).getRadius();
            return 4.f / 3.f * kPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(s);
            const float r = c.getRadius();
            return kPi * r * r * (2.f * c.getHalfHeight() + 4.f / 3.f * r);
        }
        default: {
            btTransform ident;
            ident.setIdentity();
            btVector3 mn, mx;
            s.getAabb(ident, mn, mx);
            const btVector3 d = mx - mn;
            return std::max(0.f, static_cast<float>(d.x() * d.y() * d.z()));
        }
    }
}

}  // namespace

void PhysicsScene::repend(ColliderProxy& p) {
    if (p.pending) return;
    detach(p, true);
    p.pending = true;
    pending_.push_back(&p);
}

void PhysicsScene::detach(ColliderProxy& p, bool wake_neighbours) {
    if (p.in_compound && p.body) {
        BodyProxy& b = *p.body;
        auto i = static_cast<std::size_t>(p.child);
        b.compound->removeChildShapeByIndex(p.child);
        // Bullet moves the last child into the freed slot; so do we.
        if (i + 1 != b.parts.size()) {
            b.parts[i] = b.parts.back();
            b.parts[i]->child = static_cast<int>(i);
        }
        b.parts.pop_back();
        mark_dirty(b);
        if (b.body) b.body->activate(true);
    } else if (p.object) {
        if (wake_neighbours && !p.trigger) wake_near(*p.object);
        world_->removeCollisionObject(p.object.get());
        p.object.reset();
        if (p.body) erase_value(p.body->followers, &p);
    }
    p.shape.reset();
    p.in_compound = false;
    p.child = -1;
    p.body = nullptr;
}

void PhysicsScene::attach(ColliderProxy& p) {
    Collider& c = *p.collider;
    GameObject& o = c.game_object();
    p.pending = false;
    if (c.is_trigger && c.is_concave()) {
        // A concave mesh has no inside to report.
        log_error("MeshCollider on '" + o.name() + "': a concave mesh cannot be a trigger (set convex); kept solid");
    }
    p.trigger = c.is_trigger && !c.is_concave();
    p.key = c.shape_key();
    p.layer = o.layer();
    BodyProxy* b = body_above(o);
    Walk w = walk(o, b ? &b->rigidbody->game_object() : nullptr);
    p.chain = w.chain;
    p.built_scale = w.world.scale;
    p.shape = c.make_shape(w.world.scale);
    p.body = b;
    if (!p.shape) return;  // nothing to collide with; the collider said why
    p.shape->setUserPointer(&p);
    if (b && !p.trigger && !c.is_concave()) {
        p.in_compound = true;
        p.pose = w.relative;
        p.body_scale = w.stop_scale;
        if (!b->body) make_body(*b);
        p.child = static_cast<int>(b->parts.size());
        b->parts.push_back(&p);
        b->compound->addChildShape(child_transform(p), p.shape.get());
        mark_dirty(*b);
        return;
    }
    p.pose = w.world;
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    p.object->setWorldTransform(standalone_transform(p));
    p.object->setUserPointer(&p);
    p.object->setUserIndex(detail::kColliderProxy);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    p.object->setActivationState(ISLAND_SLEEPING);
    int group = (p.trigger ? kTrigger : kSolid) | (b ? kMoving : 0);
    world_->addCollisionObject(p.object.get(), group, -1);
    if (b) b->followers.push_back(&p);
    if (!p.trigger) wake_near(*p.object);
}

void PhysicsScene::make_body(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(detail::kBodyProxy);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Walk w = walk(rb.game_object(), nullptr);
    b.written = {w.world.position, w.world.rotation, vec3(1.f)};
    b.chain = w.chain;
    b.scale = w.world.scale;
    btTransform t = body_transform(b.written, b.com);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.body->setLinearVelocity(bt(rb.velocity_));
    b.body->setAngularVelocity(bt(rb.angular_velocity_));
    b.layer = rb.game_object().layer();
    b.mass = -1;  // forces the first apply_fields
}

void PhysicsScene::put_in_world(BodyProxy& b) {
    int group = kSolid | (b.kinematic ? kMoving : kDynamic);
    world_->addRigidBody(b.body.get(), group, -1);
    b.in_world = true;
    if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    else b.body->activate(true);
}

void PhysicsScene::finish_body(BodyProxy& b) {
    if (!b.body) make_body(b);
    b.compound->recalculateLocalAabb();
    b.mass = -1;  // mass and inertia again for the new shape
    apply_fields(b);
    btVector3 center;
    btScalar radius = 0;
    if (b.compound->getNumChildShapes() > 0) b.compound->getBoundingSphere(center, radius);
    // Fast bodies sweep a sphere each step instead of passing through thin walls.
    b.body->setCcdMotionThreshold(radius * 0.5f);
    b.body->setCcdSweptSphereRadius(radius * 0.4f);
    if (!b.in_world) put_in_world(b);
    else world_->updateSingleAabb(b.body.get());
    b.parts_dirty = false;
    b.moved_parts = false;
}

void PhysicsScene::centre_mass(BodyProxy& b) {
    vec3 sum(0.f);
    float volume = 0.f;
    for (const ColliderProxy* p : b.parts) {
        const float v = part_volume(*p->shape);
        sum += part_center(*p) * v;
        volume += v;
    }
    const vec3 com = volume > 0.f && std::isfinite(volume) ? sum / volume : vec3(0.f);
    if (com == b.com) return;
    b.com = com;
    for (const ColliderProxy* p : b.parts) b.compound->updateChildTransform(p->child, child_transform(*p), false);
    b.compound->recalculateLocalAabb();
    // The object stays where it is; the body moves to the new centre.
    btTransform t = body_transform(b.written, b.com);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    if (b.in_world) world_->updateSingleAabb(b.body.get());
}

void PhysicsScene::apply_fields(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    float mass = rb.mass;
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        if (b.mass != 1e-4f)
            log_error("Rigidbody on '" + rb.game_object().name() + "': mass must be above 0; using 0.0001");
        mass = 1e-4f;
    }
    const bool kinematic = rb.is_kinematic;
    if (mass != b.mass || kinematic != b.kinematic) {
        // Animation may have moved the parts of a kinematic body since its shape was made.
        centre_mass(b);
        const bool switch_kind = b.in_world && kinematic != b.kinematic;
        if (switch_kind) {
            world_->removeRigidBody(&body);
            b.in_world = false;
        }
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
            // No shape (or a flat one): spin as a unit sphere would.
            for (int i = 0; i < 3; ++i)
                if (!(inertia[i] > 0) || !std::isfinite(inertia[i])) inertia[i] = 0.1f * mass;
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(flags);
            body.updateInertiaTensor();
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        }
        b.mass = mass;
        b.kinematic = kinematic;
        if (switch_kind) put_in_world(b);
    }
    if (rb.freeze_rotation != b.freeze_rotation) {
        b.freeze_rotation = rb.freeze_rotation;
        body.setAngularFactor(b.freeze_rotation ? 0 : 1);
        if (b.freeze_rotation) body.setAngularVelocity(btVector3(0, 0, 0));
    }
    vec3 g = rb.use_gravity ? physics::gravity() : vec3(0.f);
    if (g != b.gravity) {
        b.gravity = g;
        body.setGravity(bt(g));
        if (b.in_world && !kinematic) body.activate(true);
    }
}

void PhysicsScene::flush_pending() {
    if (pending_.empty() && dirty_bodies_.empty()) return;
    for (BodyProxy* b : dirty_bodies_)
        if (!b->body) make_body(*b);
    std::vector<ColliderProxy*> list;
    list.swap(pending_);
    for (ColliderProxy* p : list) attach(*p);
    std::vector<BodyProxy*> bodies;
    bodies.swap(dirty_bodies_);
    for (BodyProxy* b : bodies) finish_body(*b);
}

void PhysicsScene::rebuild(Collider& c) {
    if (!c.proxy_) return;
    repend(*c.proxy_);
    flush_pending();
}

// ---- keeping up with transforms and fields ------------------------------------------------

void PhysicsScene::sync(bool full) {
    if (full) check_fields();
    flush_pending();
    for (auto& b : bodies_)
        if (b->body) apply_fields(*b);
    // Poses change only through transforms, which count their changes.
    if (Transform::change_count() != seen_changes_) {
        sync_poses(full ? Since::Step : Since::Query);
        flush_pending();  // colliders re-made for a new scale or parent
        seen_changes_ = Transform::change_count();
    }
}

void PhysicsScene::check_fields() {
    const std::uint64_t rules = detail::layer_rules_version();
    const bool rules_changed = rules != seen_layer_rules_;
    seen_layer_rules_ = rules;
    btOverlappingPairCache* pairs = broadphase_->getOverlappingPairCache();
    // A pair Bullet no longer processes keeps its old contacts: clean pairs whose layer rules changed.
    auto clean = [&](btCollisionObject* o) {
        if (o && o->getBroadphaseHandle()) pairs->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
    };
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderProxy& p = *colliders_[i];
        if (p.pending) continue;
        const Collider& c = *p.collider;
        if (c.shape_key() != p.key || (c.is_trigger && !c.is_concave()) != p.trigger) {
            repend(p);
            continue;
        }
        const int layer = c.game_object().layer();
        if (layer != p.layer || rules_changed) {
            p.layer = layer;
            clean(p.object.get());
        }
    }
    for (auto& b : bodies_) {
        const int layer = b->rigidbody->game_object().layer();
        if (layer != b->layer || rules_changed) {
            b->layer = layer;
            if (b->in_world) clean(b->body.get());
        }
    }
}

void PhysicsScene::sync_poses(Since since_what) {
    const bool before_step = since_what == Since::Step;
    // Only what lies under a transform changed since the last sync can have moved;
    // telling that costs a few loads per level instead of a walk's arithmetic.
    const std::uint64_t since = seen_changes_ == ~0ull ? 0 : seen_changes_;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderProxy& p = *colliders_[i];
        if (p.pending || !p.shape) continue;
        const GameObject& o = p.collider->game_object();
        if (p.in_compound) {
            // A part's place on its body moves only with the transforms between the two
            // (a write-back moves bodies whole); what moves or scales the body as a
            // whole is seen at the body below.
            if (since_what == Since::WriteBack) continue;
            if (!o.transform().changed_below(since, &p.body->rigidbody->game_object())) continue;
            Walk w = walk(o, &p.body->rigidbody->game_object());
            if (w.chain != p.chain || w.world.scale != p.built_scale) {
                repend(p);
                continue;
            }
            if (w.relative == p.pose && w.stop_scale == p.body_scale) continue;
            p.pose = w.relative;
            p.body_scale = w.stop_scale;
            p.body->compound->updateChildTransform(p.child, child_transform(p), false);
            p.body->moved_parts = true;
            continue;
        }
        if (!o.transform().changed_since(since)) continue;
        Walk w = walk(o, nullptr);
        if (w.chain != p.chain || w.world.scale != p.built_scale) {
            repend(p);
            continue;
        }
        if (w.world == p.pose) continue;
        if (!p.trigger) wake_near(*p.object);
        p.pose = w.world;
        p.object->setWorldTransform(standalone_transform(p));
        world_->updateSingleAabb(p.object.get());
        if (!p.trigger) wake_near(*p.object);
    }
    for (auto& bp : bodies_) {
        BodyProxy& b = *bp;
        if (!b.in_world) continue;
        bool moved = false;
        if (b.moved_parts) {
            b.compound->recalculateLocalAabb();
            b.moved_parts = false;
            moved = true;
        }
        // The step itself gives every awake body (kinematic ones always are) new bounds.
        auto update_bounds = [&] {
            if (moved && !(before_step && b.body->isActive())) world_->updateSingleAabb(b.body.get());
        };
        if (!b.rigidbody->transform().changed_since(std::max(since, b.synced_at))) {
            update_bounds();
            continue;
        }
        Walk w = walk(b.rigidbody->game_object(), nullptr);
        if (w.chain != b.chain || w.world.scale != b.scale) {
            // Moved to another parent or scaled from above: its parts are made again.
            for (ColliderProxy* part : std::vector<ColliderProxy*>(b.parts)) repend(*part);
            b.chain = w.chain;
            b.scale = w.world.scale;
        }
        Pose now{w.world.position, w.world.rotation, vec3(1.f)};
        if (now != b.written) {
            // Kinematic bodies follow their transforms; a dynamic one set by hand is teleported.
            b.written = now;
            btTransform t = body_transform(now, b.com);
            b.body->setWorldTransform(t);
            if (!b.kinematic) {
                b.body->setInterpolationWorldTransform(t);
                b.body->activate(true);
            }
            moved = true;
        }
        update_bounds();
    }
}

void PhysicsScene::write_back() {
    std::vector<BodyProxy*> moving;
    for (auto& b : bodies_)
        if (b->in_world && !b->kinematic && b->body->isActive()) moving.push_back(b.get());
    if (moving.empty()) return;
    // Parents first, so a child body's world pose is set under its parent's new one.
    std::stable_sort(moving.begin(), moving.end(), [](BodyProxy* a, BodyProxy* b) { return a->depth < b->depth; });
    for (BodyProxy* b : moving) {
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = b->rigidbody->game_object().transform();
        const quat rotation = gq(t.getRotation());
        tr.set_position(gv(t.getOrigin()) - rotation * b->com);
        if (!b->freeze_rotation) tr.set_rotation(rotation);
        Walk w = walk(b->rigidbody->game_object(), nullptr);
        b->written = {w.world.position, w.world.rotation, vec3(1.f)};
        b->synced_at = Transform::change_count();
    }
    // Colliders that hang below the moved bodies follow them now, so queries see them.
    sync_poses(Since::WriteBack);
    flush_pending();
    seen_changes_ = Transform::change_count();
}

void PhysicsScene::wake(BodyProxy& b) {
    if (b.body && b.in_world && !b.kinematic) b.body->activate(true);
}

void PhysicsScene::wake_near(const btCollisionObject& o) {
    if (bodies_.empty() || !o.getCollisionShape()) return;
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* b = body_proxy(obj); b && !b->kinematic && !obj->isActive()) obj->activate(true);
            return true;
        }
    } waker;
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    broadphase_->aabbTest(mn, mx, waker);
}

// ---- stepping and contacts ----------------------------------------------------------

void PhysicsScene::collect_pairs(std::vector<Pair>& out) const {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int k = m->getNumContacts();
        for (int j = 0; j < k; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* c0 = collider_at(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 = collider_at(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Pair pr;
            vec3 n_b = gv(pt.m_normalWorldOnB);  // from body1 toward body0
            const bool flip = c1->collider->serial() < c0->collider->serial();
            pr.a = flip ? c1 : c0;
            pr.b = flip ? c0 : c1;
            pr.sa = pr.a->collider->serial();
            pr.sb = pr.b->collider->serial();
            pr.normal = flip ? -n_b : n_b;
            pr.point = (gv(pt.getPositionWorldOnA()) + gv(pt.getPositionWorldOnB())) * 0.5f;
            pr.depth = pt.getDistance();
            out.push_back(pr);
        }
    }
    // One entry per pair, with its deepest point.
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) {
        return x.same(y) ? x.depth < y.depth : x < y;
    });
    out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.same(y); }), out.end());
}

void PhysicsScene::step(float dt, std::vector<ContactEvent>& events) {
    sync(true);
    for (auto& b : bodies_) {
        if (!b->in_world) continue;
        b->pre_step_velocity = gv(b->body->getLinearVelocity());
        b->body->setDamping(damping(b->rigidbody->drag, dt), damping(b->rigidbody->angular_drag, dt));
    }
    // A trigger's manifold keeps points from where a collider came in; start its
    // pairs afresh each step so they hold only what touches now.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) m->clearManifold();
    }
    world_->stepSimulation(dt, 0, dt);
    write_back();

    std::vector<Pair> now;
    collect_pairs(now);
    auto velocity = [](const ColliderProxy* p) { return p->body ? p->body->pre_step_velocity : vec3(0.f); };
    auto event = [&](ContactEvent::Kind kind, const Pair& p) {
        ContactEvent e;
        e.kind = kind;
        e.a = p.a->collider;
        e.b = p.b->collider;
        e.point = p.point;
        e.normal = p.normal;
        e.relative_velocity = velocity(p.a) - velocity(p.b);
        events.push_back(e);
    };
    // Ends first, so leaving one trigger and entering the next read in that order.
    std::vector<Pair> gone, begun;
    std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(), std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(begun));
    for (const Pair& p : gone)
        if (p.trigger()) event(ContactEvent::TriggerExit, p);
    for (const Pair& p : begun) event(p.trigger() ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, p);
    pairs_ = std::move(now);
}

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
