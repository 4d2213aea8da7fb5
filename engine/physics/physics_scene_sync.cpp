// The scene kept in step with the objects' transforms and fields, and the
// simulated poses written back to them.
#include <algorithm>
#include <cstring>

#include "engine/core/world.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_scene_rules.h"

namespace engine {

// ---- keeping up with transforms and fields ------------------------------------------------

void PhysicsScene::sync(bool full) {
    if (full) check_fields();
    flush_pending();
    // A body's fields take effect at the step: what a query meets does not hang on
    // them (a new centre of mass moves the Bullet body, not its colliders), so a
    // query walks no bodies when nothing moved.
    if (full)
        for (auto& b : bodies_)
            if (b->body) apply_fields(*b);
    // Poses change only through transforms, which count their changes; and only the
    // transforms of objects made before the last flush can move what Bullet has (the
    // newer ones are still pending, or were made just now from their present poses).
    if (Transform::change_count() != seen_changes_) {
        if (Transform::settled_change_count() != seen_settled_) sync_poses(full ? Since::Step : Since::Query);
        flush_pending();  // colliders re-made for a new scale or parent
        seen_changes_ = Transform::change_count();
        seen_settled_ = Transform::settled_change_count();
    }
}

void PhysicsScene::check_fields() {
    const std::uint64_t rules = detail::layer_rules_version();
    const bool rules_changed = rules != seen_layer_rules_;
    seen_layer_rules_ = rules;
    // Layers change only through their setters, which count the changes.
    const bool layers_changed = GameObject::layer_changes() != seen_layers_;
    seen_layers_ = GameObject::layer_changes();
    btOverlappingPairCache* pairs = broadphase_->getOverlappingPairCache();
    // A pair Bullet no longer processes keeps its old contacts: clean pairs whose layer rules changed.
    auto clean = [&](btCollisionObject* o) {
        if (o && o->getBroadphaseHandle()) pairs->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
    };
    // Every collider is looked at each step, and proxies and colliders lie all over
    // the heap: ask for the ones a few ahead while this one is compared.
    const std::size_t n = colliders_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) __builtin_prefetch(colliders_[i + 8].get());
        if (i + 4 < n) __builtin_prefetch(colliders_[i + 4]->collider);
        ColliderProxy& p = *colliders_[i];
        if (p.pending) continue;
        const Collider& c = *p.collider;
        // Bit for bit: eight float comparisons, each with its own branch, cost more than
        // the call; a zero changing sign only makes the same shape again.
        const Collider::ShapeKey key = c.shape_key();
        if (std::memcmp(key.data(), p.key.data(), sizeof key) != 0 || (c.is_trigger && !c.is_concave()) != p.trigger) {
            repend(p);
            continue;
        }
        if (!layers_changed && !rules_changed) continue;
        const int layer = c.game_object().layer();
        if (layer != p.layer || rules_changed) {
            p.layer = layer;
            clean(p.object.get());
        }
    }
    if (!layers_changed && !rules_changed) return;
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
    std::vector<BodyProxy*>& moving = moving_;
    moving.clear();
    for (auto& b : bodies_)
        if (b->in_world && !b->kinematic && b->body->isActive()) moving.push_back(b.get());
    if (moving.empty()) return;
    // Parents first, so a child body's world pose is set under its parent's new one;
    // bodies of one depth in their order (std::sort, unlike stable_sort, takes no memory).
    std::sort(moving.begin(), moving.end(),
              [](BodyProxy* a, BodyProxy* b) { return a->depth != b->depth ? a->depth < b->depth : a->index < b->index; });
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
    seen_settled_ = Transform::settled_change_count();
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

}  // namespace engine
