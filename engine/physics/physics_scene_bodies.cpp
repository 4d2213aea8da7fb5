// The scene's colliders and bodies: joining and leaving it, and the Bullet
// objects made for them.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_scene_rules.h"

namespace engine {

// ---- membership -------------------------------------------------------------------

void PhysicsScene::add(Collider& c) {
    if (c.proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->serial = c.serial();
    // Taken before the push, so it is the slot the proxy is about to fill; remove hands it to
    // swap_out instead of searching the list.
    p->index = colliders_.size();
    c.proxy_ = p.get();
    pending_.push_back(p.get());
    colliders_.push_back(std::move(p));
}

void PhysicsScene::remove(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    // A proxy that is still pending has no Bullet object to take down, only its place in the
    // queue; once made, it has left the queue and detach does the work.
    if (p->pending) erase_value(pending_, p);
    else detach(*p, true);
    // pairs_ holds bare proxy pointers that the next step reads, so they must go before the proxy
    // does. It also means step sends no TriggerExit for a collider removed while touching.
    drop_pairs(p);
    c.proxy_ = nullptr;
    swap_out(colliders_, p->index);
}

void PhysicsScene::add(Rigidbody& rb) {
    if (rb.proxy_) return;
    GameObject& o = rb.game_object();
    // body_of_ has room for one body per object. The refused one keeps a null proxy_, so removing
    // it later returns at once and leaves the first body alone.
    if (body_of_.count(&o)) {
        log_error("Rigidbody: '" + o.name() + "' already has a body; this one is ignored");
        return;
    }
    std::unique_ptr<BodyProxy> b;
    if (spare_bodies_.empty()) {
        b = std::make_unique<BodyProxy>();
    } else {
        b = std::move(spare_bodies_.back());
        spare_bodies_.pop_back();
    }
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
    // Both loops walk copies because repend calls detach, which takes the collider out of the very
    // list being walked.
    for (ColliderProxy* p : std::vector<ColliderProxy*>(b->followers)) repend(*p);
    // Has to follow the loops above: detaching a part marks this body dirty, which may have queued
    // it again.
    erase_value(dirty_bodies_, b);
    if (b->in_world) world_->removeRigidBody(b->body.get());
    // The colliders queued above look for their body only when they are attached; with this entry
    // gone, body_above passes on to the next body up, or finds none.
    body_of_.erase(&rb.game_object());
    rb.proxy_ = nullptr;
    // Moved out first so the proxy outlives its slot and can be kept as a spare.
    std::unique_ptr<BodyProxy> gone = std::move(bodies_[b->index]);
    swap_out(bodies_, b->index);
    keep_spare(std::move(gone));
}

void PhysicsScene::keep_spare(std::unique_ptr<BodyProxy> b) {
    // Shots come and go every second: a proxy made anew would allocate its part
    // lists again, so a spare keeps their memory and nothing else.
    constexpr std::size_t kMostSpares = 256;
    // The body points at the compound, so it goes first.
    b->body.reset();
    b->compound.reset();
    if (spare_bodies_.size() >= kMostSpares) return;
    // Assigning a fresh BodyProxy would drop the lists' memory along with everything else, so they
    // are set aside and put back empty.
    std::vector<ColliderProxy*> parts = std::move(b->parts), followers = std::move(b->followers);
    *b = BodyProxy{};
    parts.clear();
    followers.clear();
    b->parts = std::move(parts);
    b->followers = std::move(followers);
    spare_bodies_.push_back(std::move(b));
}

BodyProxy* PhysicsScene::body_above(const GameObject& o) const {
    if (body_of_.empty()) return nullptr;
    // Starts at the object itself, so the nearest body wins: with bodies on an arm and on the hand
    // below it, a finger's collider joins the hand.
    for (const GameObject* x = &o; x; x = x->transform().parent()) {
        auto it = body_of_.find(x);
        if (it != body_of_.end()) return it->second;
    }
    return nullptr;
}

const GameObject* PhysicsScene::figure_of(const BodyProxy& b) const {
    const GameObject* top = &b.rigidbody->game_object();
    // Goes on to the root instead of stopping at the first body found, so objects without a body
    // in between do not split a figure. With bodies on hip, knee and foot, all three give the hip,
    // and PairFilter keeps their solid parts apart.
    for (const GameObject* x = top->transform().parent(); x; x = x->transform().parent())
        if (body_of_.count(x)) top = x;
    return top;
}

void PhysicsScene::mark_dirty(BodyProxy& b) {
    // Queued once however many parts change, so that finish_body runs once for it.
    if (std::find(dirty_bodies_.begin(), dirty_bodies_.end(), &b) == dirty_bodies_.end()) dirty_bodies_.push_back(&b);
    b.parts_dirty = true;
}

void PhysicsScene::drop_pairs(const ColliderProxy* p) {
    // remove_if keeps the order of what stays, and step's set_difference needs pairs_ sorted.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [p](const Pair& q) { return q.a == p || q.b == p; }),
                 pairs_.end());
}

// ---- making Bullet objects -----------------------------------------------------------

namespace {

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
            // A cylinder between the two half spheres: radius 0.5 and half height 0.5 give 0.785 x
            // (1 + 0.667), about 1.31.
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
    // Already queued; a second entry would attach the collider twice.
    if (p.pending) return;
    detach(p, true);
    p.pending = true;
    pending_.push_back(&p);
}

// Undoes attach for either form, a part in a compound or an object of its own, and leaves the
// proxy without shape or body. It does not touch pending: repend queues the proxy again, remove
// discards it.
void PhysicsScene::detach(ColliderProxy& p, bool wake_neighbours) {
    if (p.in_compound && p.body) {
        BodyProxy& b = *p.body;
        auto i = static_cast<std::size_t>(p.child);
        b.compound->removeChildShapeByIndex(p.child);
        // Bullet moves the last child into the freed slot; so do we.
        if (i + 1 != b.parts.size()) {
            // parts must match the compound's children index for index. Removing B from A, B, C, D
            // leaves A, D, C, and D's child becomes 1.
            b.parts[i] = b.parts.back();
            b.parts[i]->child = static_cast<int>(i);
        }
        b.parts.pop_back();
        mark_dirty(b);
        if (b.body) b.body->activate(true);
    } else if (p.object) {
        // Done while the object still has its place in the world, so bodies resting on it wake and
        // can fall. A trigger holds nothing up.
        if (wake_neighbours && !p.trigger) wake_near(*p.object);
        world_->removeCollisionObject(p.object.get());
        p.object.reset();
        if (p.body) erase_value(p.body->followers, &p);
    }
    // Only now has Bullet let go of the shape; the compound and the object both refer to it
    // without owning it.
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
    // The proxy is then neither a part nor an object, and detach just clears it.
    if (!p.shape) return;  // nothing to collide with; the collider said why
    p.shape->setUserPointer(&p);
    // Solid convex shapes on a body become children of its compound. Triggers and concave meshes
    // on a body stay objects of their own and are listed as its followers; without a body, any
    // collider is a plain static object.
    if (b && !p.trigger && !c.is_concave()) {
        p.in_compound = true;
        p.pose = w.relative;
        p.body_scale = w.stop_scale;
        if (!b->body) make_body(*b);
        // Read before the push, so it is the index addChildShape is about to give this child.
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
    // kMoving lets PairFilter match a body's trigger with another trigger, which two still ones
    // are refused. The mask of -1 leaves the choice to that filter.
    int group = (p.trigger ? kTrigger : kSolid) | (b ? kMoving : 0);
    world_->addCollisionObject(p.object.get(), group, -1);
    if (b) b->followers.push_back(&p);
    if (!p.trigger) wake_near(*p.object);
}

void PhysicsScene::make_body(BodyProxy& b) {
    Rigidbody& rb = *b.rigidbody;
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    // The mass of 1 and this inertia are placeholders until apply_fields sets the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(detail::kBodyProxy);
    // Otherwise addRigidBody would put the world's gravity over the one apply_fields chose from
    // use_gravity.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Walk w = walk(rb.game_object(), nullptr);
    b.written = {w.world.position, w.world.rotation, vec3(1.f)};
    b.chain = w.chain;
    b.scale = w.world.scale;
    btTransform t = body_transform(b.written, b.com);
    b.body->setWorldTransform(t);
    // Bullet works out a kinematic body's velocity from the change since this transform, so one
    // left at the origin would read as a huge jump.
    b.body->setInterpolationWorldTransform(t);
    b.body->setLinearVelocity(bt(rb.velocity_));
    b.body->setAngularVelocity(bt(rb.angular_velocity_));
    b.layer = rb.game_object().layer();
    b.mass = -1;  // forces the first apply_fields
}

void PhysicsScene::put_in_world(BodyProxy& b) {
    // The group is fixed when the body is added, which is why apply_fields takes a body out and
    // puts it back when it turns kinematic or dynamic.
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
    // Before the bounding sphere is measured, as this may shift the parts around a new centre of
    // mass, and before the body enters the world, as it settles the kinematic flag that picks the
    // group.
    apply_fields(b);
    btVector3 center;
    btScalar radius = 0;
    if (b.compound->getNumChildShapes() > 0) b.compound->getBoundingSphere(center, radius);
    // Fast bodies sweep a sphere each step instead of passing through thin walls.
    b.body->setCcdMotionThreshold(radius * 0.5f);
    // With a bounding radius of 1, a step longer than 0.5 sweeps a sphere of radius 0.4. A body
    // without parts gets a threshold of 0, which DynamicsWorld takes as no sweep.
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
    // The average of the parts' centres weighted by volume: volumes 1 and 3 at x = 0 and x = 4
    // give x = 3. With no volume, or one that overflowed, the object's origin serves.
    const vec3 com = volume > 0.f && std::isfinite(volume) ? sum / volume : vec3(0.f);
    if (com == b.com) return;
    b.com = com;
    // Each part is placed relative to the centre, so all of them shift; the false puts off the
    // bounds to the single pass below.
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
    // Written as a negation so that NaN is caught too.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        if (b.mass != 1e-4f)
            log_error("Rigidbody on '" + rb.game_object().name() + "': mass must be above 0; using 0.0001");
        mass = 1e-4f;
    }
    const bool kinematic = rb.is_kinematic;
    // The -1 left by make_body and finish_body never equals a mass that passed the check above, so
    // they force this branch.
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
            // Left over from being kinematic, this state would keep the body from ever sleeping,
            // and Bullet's plain setActivationState does not change it.
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        }
        b.mass = mass;
        b.kinematic = kinematic;
        if (switch_kind) put_in_world(b);
    }
    if (rb.freeze_rotation != b.freeze_rotation) {
        b.freeze_rotation = rb.freeze_rotation;
        body.setAngularFactor(b.freeze_rotation ? 0 : 1);
        // The zero factor only stops new spin; what the body already has must be cleared.
        if (b.freeze_rotation) body.setAngularVelocity(btVector3(0, 0, 0));
    }
    vec3 g = rb.use_gravity ? physics::gravity() : vec3(0.f);
    if (g != b.gravity) {
        b.gravity = g;
        body.setGravity(bt(g));
        // A sleeping body would otherwise hang where it is when its gravity changes.
        if (b.in_world && !kinematic) body.activate(true);
    }
}

void PhysicsScene::flush_pending() {
    if (pending_.empty() && dirty_bodies_.empty()) return;
    for (BodyProxy* b : dirty_bodies_)
        if (!b->body) make_body(*b);
    // The lists trade their memory with the queues, so a frame's new colliders allocate no list.
    std::vector<ColliderProxy*>& list = attaching_;
    list.clear();
    list.swap(pending_);
    for (ColliderProxy* p : list) attach(*p);
    list.clear();
    std::vector<BodyProxy*>& bodies = finishing_;
    bodies.clear();
    // Taken after the attach loop, which marks bodies dirty as they gain parts. A body with ten
    // new colliders is thus finished once, with all ten in place.
    bodies.swap(dirty_bodies_);
    for (BodyProxy* b : bodies) finish_body(*b);
    bodies.clear();
    // What was just made took its objects' poses as they are now; from here on their
    // changes count as settled ones (Transform::settled_change_count).
    Transform::settle();
}

void PhysicsScene::rebuild(Collider& c) {
    if (!c.proxy_) return;
    // Does nothing if the collider is already pending; the flush then builds it from its present
    // fields, along with everything else waiting.
    repend(*c.proxy_);
    flush_pending();
}

}  // namespace engine
