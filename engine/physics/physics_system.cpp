#include "engine/physics/physics_system.h"

#include <unordered_map>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// One system per world address, never freed: a world may be iterating its systems
// when the last collider goes, so a system stays registered (and idle) instead.
std::unordered_map<const World*, std::unique_ptr<PhysicsSystem>>& systems() {
    static auto* all = new std::unordered_map<const World*, std::unique_ptr<PhysicsSystem>>();
    return *all;
}

// The last look-up, since every query asks for the current world's system.
const World* g_last_world = nullptr;
PhysicsSystem* g_last_system = nullptr;

}  // namespace

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::acquire(World& world) {
    auto& slot = systems()[&world];
    if (!slot) {
        slot.reset(new PhysicsSystem());
        if (g_last_world == &world) g_last_system = slot.get();
    }
    PhysicsSystem& s = *slot;
    if (s.users_ == 0) {
        if (!s.scene_) s.scene_ = std::make_unique<PhysicsScene>();
        // A world made where an old one was has never seen this system: register again
        // (unless the world is stepping it right now).
        if (!s.stepping_) {
            world.remove_system(&s);
            world.add_system(&s);
        }
    }
    ++s.users_;
    return s;
}

void PhysicsSystem::release() {
    if (users_ <= 0 || --users_ > 0) return;
    if (!stepping_) scene_.reset();
}

PhysicsSystem* PhysicsSystem::find(const World& world) {
    if (&world != g_last_world) {
        auto it = systems().find(&world);
        g_last_world = &world;
        g_last_system = it == systems().end() ? nullptr : it->second.get();
    }
    PhysicsSystem* s = g_last_system;
    return s && s->users_ > 0 && s->scene_ ? s : nullptr;
}

template <class T>
void PhysicsSystem::join_part(T& part) {
    if (part.system_) return;
    part.system_ = &acquire(part.game_object().world());
    part.system_->scene().add(part);
}

template <class T>
void PhysicsSystem::leave_part(T& part) {
    PhysicsSystem* s = part.system_;
    if (!s) return;
    s->scene().remove(part);
    part.system_ = nullptr;
    s->release();
}

void PhysicsSystem::join(Collider& c) { join_part(c); }
void PhysicsSystem::join(Rigidbody& rb) { join_part(rb); }
void PhysicsSystem::leave(Collider& c) { leave_part(c); }
void PhysicsSystem::leave(Rigidbody& rb) { leave_part(rb); }

btDiscreteDynamicsWorld* PhysicsSystem::bullet_world() const { return scene_ ? scene_->world() : nullptr; }

void PhysicsSystem::fixed_step(float dt) {
    if (users_ == 0 || !scene_) return;
    stepping_ = true;
    events_.clear();
    scene_->step(dt, events_);
    // Callbacks may add or remove colliders (or query); the list itself stays as it is.
    for (std::size_t i = 0; i < events_.size(); ++i) deliver(events_[i]);
    events_.clear();
    stepping_ = false;
    if (users_ == 0) scene_.reset();
}

void PhysicsSystem::deliver(const ContactEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    auto live = [&] { return a && b && a->proxy_ && b->proxy_; };
    if (!live()) return;
    // Hands one side its news; false once either collider has gone.
    auto side = [&](Collider& self, Collider& other, const vec3& normal, const vec3& relative_velocity) {
        Collision collision;
        if (e.kind == ContactEvent::CollisionEnter) {
            collision.collider = &other;
            collision.game_object = &other.game_object();
            collision.rigidbody = other.attached_rigidbody();
            collision.point = e.point;
            collision.normal = normal;
            collision.relative_velocity = relative_velocity;
        }
        GameObject* targets[2] = {&self.game_object(), nullptr};
        if (Rigidbody* rb = self.attached_rigidbody(); rb && &rb->game_object() != targets[0])
            targets[1] = &rb->game_object();
        for (GameObject* o : targets) {
            if (!o || !o->active_in_hierarchy() || o->is_being_destroyed()) continue;
            // Index loop: a callback may add components.
            for (std::size_t i = 0; i < o->components().size(); ++i) {
                Component* c = o->components()[i].get();
                switch (e.kind) {
                    case ContactEvent::TriggerEnter: c->on_trigger_enter(other); break;
                    case ContactEvent::TriggerExit: c->on_trigger_exit(other); break;
                    case ContactEvent::CollisionEnter: c->on_collision_enter(collision); break;
                }
                if (!live() || !o->active_in_hierarchy()) break;
            }
            if (!live()) return false;
        }
        return true;
    };
    if (side(*a, *b, e.normal, e.relative_velocity)) side(*b, *a, -e.normal, -e.relative_velocity);
}

}  // namespace engine
