#include "engine/physics/physics_scene.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/box_terrain_contact.h"
#include "engine/physics/physics_scene_rules.h"
#include "engine/physics/physics_system.h"

namespace engine {

// ---- the Bullet world's rules -------------------------------------------------

namespace {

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

// ---- stepping and contacts ----------------------------------------------------------

namespace {

// The one collider behind every contact on `o` when there is one whatever the
// point says (a collider's own object, or a body of a single part); else null.
ColliderProxy* sole_collider(const btCollisionObject* o) {
    if (auto* c = collider_proxy(o)) return c;
    if (auto* b = body_proxy(o); b && b->parts.size() == 1) return b->parts.front();
    return nullptr;
}

}  // namespace

void PhysicsScene::collect_pairs(std::vector<Pair>& out) const {
    auto add = [&out](ColliderProxy* c0, ColliderProxy* c1, const btManifoldPoint& pt) {
        Pair pr;
        vec3 n_b = gv(pt.m_normalWorldOnB);  // from body1 toward body0
        const bool flip = c1->serial < c0->serial;
        pr.a = flip ? c1 : c0;
        pr.b = flip ? c0 : c1;
        pr.sa = pr.a->serial;
        pr.sb = pr.b->serial;
        pr.normal = flip ? -n_b : n_b;
        pr.point = (gv(pt.getPositionWorldOnA()) + gv(pt.getPositionWorldOnB())) * 0.5f;
        pr.depth = pt.getDistance();
        out.push_back(pr);
    };
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int k = m->getNumContacts();
        if (k == 0) continue;
        // A manifold between two single colliders is one pair: only its deepest
        // point is kept, so the list to sort is a quarter as long.
        ColliderProxy* s0 = sole_collider(m->getBody0());
        ColliderProxy* s1 = s0 ? sole_collider(m->getBody1()) : nullptr;
        if (s1) {
            if (s0 == s1) continue;
            int deepest = 0;
            for (int j = 1; j < k; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
            add(s0, s1, m->getContactPoint(deepest));
            continue;
        }
        for (int j = 0; j < k; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* c0 = collider_at(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 = collider_at(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            add(c0, c1, pt);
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
        // Two powers a body a step add up: worked out again only when drag or the step changes.
        const Rigidbody& rb = *b->rigidbody;
        if (rb.drag != b->damped_drag || rb.angular_drag != b->damped_angular_drag || dt != b->damped_dt) {
            b->damped_drag = rb.drag;
            b->damped_angular_drag = rb.angular_drag;
            b->damped_dt = dt;
            b->body->setDamping(damping(rb.drag, dt), damping(rb.angular_drag, dt));
        }
    }
    // A trigger's manifold keeps points from where a collider came in; start its
    // pairs afresh each step so they hold only what touches now.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) m->clearManifold();
    }
    world_->stepSimulation(dt, 0, dt);
    write_back();

    // The step's lists keep their memory from step to step: a steady fight allocates nothing here.
    std::vector<Pair>& now = now_;
    now.clear();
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
    std::vector<Pair>& gone = gone_;
    std::vector<Pair>& begun = begun_;
    gone.clear();
    begun.clear();
    std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(), std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(begun));
    for (const Pair& p : gone)
        if (p.trigger()) event(ContactEvent::TriggerExit, p);
    for (const Pair& p : begun) event(p.trigger() ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, p);
    pairs_.swap(now);
}

}  // namespace engine
