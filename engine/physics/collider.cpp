/*
 * Ties a collider's lifetime to the physics system and answers queries through the scene while it
 * is in use. The destructor leaves as well as on_disable, so leave can run twice for one collider.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() { PhysicsSystem::leave(*this); }
void Collider::on_enable() { PhysicsSystem::join(*this); }
void Collider::on_disable() { PhysicsSystem::leave(*this); }

Rigidbody* Collider::attached_rigidbody() const {
    if (!system_ || !proxy_) return game_object().get_component_in_parent<Rigidbody>();
    // A pending proxy has no settled body yet; proxy_ is tested again after the flush.
    if (proxy_->pending) system_->scene().flush_pending();
    return proxy_ && proxy_->body ? proxy_->body->rigidbody : nullptr;
}

Aabb Collider::bounds() const {
    if (!system_ || !proxy_) {
        vec3 at = transform().position();
        return {at, at};
    }
    system_->scene().sync(false);
    return system_->scene().bounds(*proxy_);
}

void Collider::refresh() {
    if (system_ && proxy_) system_->scene().rebuild(*this);
}

}  // namespace engine
