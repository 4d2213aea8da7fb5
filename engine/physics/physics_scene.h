#pragma once
// The Bullet side of one world's physics: every collider and body in use, kept in
// step with their transforms, stepped, and asked for contacts and queries.
// Only the physics module includes this.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

class btCollisionShape;
class btCollisionObject;
class btCompoundShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

namespace detail {

struct Pose {
    vec3 position{0.f};
    quat rotation{1.f, 0.f, 0.f, 0.f};
    vec3 scale{1.f};
    bool operator==(const Pose&) const = default;
};

struct BodyProxy;
struct BoxTerrainContacts;

// What a Bullet object's user index says its user pointer is.
enum ProxyKind : int { kColliderProxy = 1, kBodyProxy = 2 };

struct ColliderProxy {
    // What every step's field check reads comes first, on one cache line.
    Collider* collider = nullptr;
    Collider::ShapeKey key{};           // the fields it was built from
    bool pending = true;                // shape and attachment not made yet
    bool trigger = false;               // as built
    bool in_compound = false;           // a child of the body's shape (else a Bullet object of its own)
    int layer = 0;                      // its object's layer, as last seen
    std::uint64_t serial = 0;           // the collider's, for the contact pairs' order
    std::size_t index = 0;              // in PhysicsScene::colliders_
    BodyProxy* body = nullptr;          // the body it moves with
    int child = -1;                     // its index among the body's compound children
    std::size_t chain = 0;              // digest of its ancestors, to notice re-parenting
    vec3 built_scale{1.f};              // the world scale its shape was made for
    Pose pose;                          // standalone: world pose; part: pose relative to the body object
    vec3 body_scale{1.f};               // part: world scale of the body object
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // standalone only
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    std::size_t index = 0;  // in PhysicsScene::bodies_
    bool in_world = false;
    bool parts_dirty = true;  // parts came or went: mass, inertia and bounds need redoing
    bool moved_parts = false; // parts moved on the body: bounds need redoing
    int layer = 0;            // its object's layer, as last seen
    int depth = 0;            // of its object in the hierarchy, so parents are written back first
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> parts;      // compound children, in child order
    std::vector<ColliderProxy*> followers;  // its triggers and concave meshes (own Bullet objects)
    // The fields as last applied.
    float mass = -1.f;
    bool kinematic = false;
    bool use_gravity = true;
    bool freeze_rotation = false;
    vec3 gravity{0.f};
    Pose written;                // its object's pose as last written or read
    std::uint64_t synced_at = 0; // Transform::change_count() when the write-back last set it
    std::size_t chain = 0;       // digest of its object's ancestors, and the object's world
    vec3 scale{1.f};             // scale, as its parts were last made for them
    // The centre of mass in the object's frame (at its world scale), where Bullet's
    // body sits; the compound's parts are placed around it.
    vec3 com{0.f};
    vec3 pre_step_velocity{0.f}; // for the relative velocity of contacts that begin in a step
    // Bullet's damping factors, as last worked out from drag, angular drag and the step.
    float damped_drag = -1.f, damped_angular_drag = -1.f, damped_dt = -1.f;
};

// Bumped whenever the layer collision rules change.
std::uint64_t layer_rules_version();

}  // namespace detail

// A contact that began or ended in the last step, for the system to hand out.
struct ContactEvent {
    enum Kind { TriggerExit, TriggerEnter, CollisionEnter };
    Kind kind = TriggerEnter;
    Ref<Collider> a, b;
    vec3 point{0.f};
    vec3 normal{0.f, 1.f, 0.f};         // from b toward a
    vec3 relative_velocity{0.f};        // a's velocity minus b's
};

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // New colliders and bodies are made at the next sync (or flush_pending).
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);

    // Brings Bullet up to date: makes what is pending and redoes poses when some
    // transform changed; `full` (a step) also takes in every body's fields and looks
    // at every collider's fields and layer.
    void sync(bool full);
    // sync(false), skipped at once when nothing can have changed.
    void sync_for_query() {
        if (!pending_.empty() || !dirty_bodies_.empty() || Transform::change_count() != seen_changes_) sync(false);
    }
    // Takes in one body's fields now (a body read or pushed between steps).
    void take_fields(detail::BodyProxy& b) {
        if (b.body) apply_fields(b);
    }
    // Makes pending colliders and bodies now.
    void flush_pending();
    // Makes the collider again from its fields.
    void rebuild(Collider& c);
    // One simulation step of dt, then the contacts that began or ended, in a fixed order.
    void step(float dt, std::vector<ContactEvent>& events);

    std::optional<RaycastHit> raycast(const vec3& from, const vec3& dir, float distance, int mask, bool triggers);
    std::vector<RaycastHit> raycast_all(const vec3& from, const vec3& dir, float distance, int mask, bool triggers);
    std::vector<Collider*> overlap_sphere(const vec3& center, float radius, int mask, bool triggers);
    Aabb bounds(const detail::ColliderProxy& p) const;
    void wake(detail::BodyProxy& b);

    btDiscreteDynamicsWorld* world() const { return world_.get(); }
    // The outermost object with a body among b's object and its ancestors: bodies
    // nested under one another make one figure, whose solid parts pass each other.
    const GameObject* figure_of(const detail::BodyProxy& b) const;

private:
    struct Pair;
    void attach(detail::ColliderProxy& p);
    void detach(detail::ColliderProxy& p, bool wake_neighbours);
    void repend(detail::ColliderProxy& p);
    void make_body(detail::BodyProxy& b);
    void finish_body(detail::BodyProxy& b);
    void mark_dirty(detail::BodyProxy& b);
    void apply_fields(detail::BodyProxy& b);
    void put_in_world(detail::BodyProxy& b);
    // Keeps a removed body's proxy, reset to new, for the next add.
    void keep_spare(std::unique_ptr<detail::BodyProxy> b);
    // Puts the centre of mass at the middle of the parts' volume, keeping the object's pose.
    void centre_mass(detail::BodyProxy& b);
    // What a sync of poses follows: the start of a step (which gives awake bodies
    // their bounds itself), a query, or the write-back of a step's bodies.
    enum class Since { Step, Query, WriteBack };
    // Takes in the transforms changed since the last sync.
    void sync_poses(Since since_what);
    void check_fields();
    void write_back();
    void wake_near(const btCollisionObject& o);
    void drop_pairs(const detail::ColliderProxy* p);
    detail::BodyProxy* body_above(const GameObject& o) const;
    void collect_pairs(std::vector<Pair>& out) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<detail::BoxTerrainContacts> box_terrain_;  // registered with the dispatcher
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<detail::ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<detail::BodyProxy>> bodies_;
    std::unordered_map<const GameObject*, detail::BodyProxy*> body_of_;
    std::vector<detail::ColliderProxy*> pending_;  // colliders waiting to be made
    std::vector<detail::BodyProxy*> dirty_bodies_;  // new bodies, or bodies whose parts changed
    std::uint64_t seen_changes_ = ~0ull;  // Transform::change_count() at the last pose sync
    std::uint64_t seen_settled_ = ~0ull;  // Transform::settled_change_count() at the last pose sync
    std::uint64_t seen_layer_rules_ = 0;
    std::uint64_t seen_layers_ = ~0ull;   // GameObject::layer_changes() at the last check_fields
    std::vector<Pair> pairs_;          // touching collider pairs after the last step, sorted
    std::vector<Pair> now_, gone_, begun_;          // a step's own lists, kept for their memory
    std::vector<detail::BodyProxy*> moving_;       // the write-back's, likewise
    std::vector<detail::ColliderProxy*> attaching_;  // flush_pending's, likewise
    std::vector<detail::BodyProxy*> finishing_;
    std::vector<std::unique_ptr<detail::BodyProxy>> spare_bodies_;  // removed, reset, for the next add
};

}  // namespace engine
