#include "game/enemies/impact/Damage.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/damage/DamageManager.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kEffectLife = 3.f;
constexpr float kUpwardLift = 3.f;
constexpr int kHeavyDamage = 80;  // above this every soldier hears the impact
}  // namespace

void Damage::start() {
    if (Owner && Owner->get_component<engine::Collider>()) timetemp = static_cast<float>(engine::time().time);
}

void Damage::update() {
    if (!HitedActive && engine::time().time >= timetemp + TimeActive) Active();
}

void Damage::Active() {
    if (Explosive) {
        blast();
        // An explosive that goes off is seen and heard going off, on contact or
        // burnt out alike.
        show_explosion();
    }
    engine::destroy(&game_object());
}

void Damage::blast() {
    const engine::vec3 at = transform().position();
    for (auto* c : engine::physics::overlap_sphere(at, ExplosionRadius)) {
        if (auto* hp = c->game_object().get_component<DamageManager>()) hp->ApplyDamage(DamageBase::Damage);
        if (auto* body = c->attached_rigidbody())
            body->add_explosion_force(ExplosionForce, at, ExplosionRadius, kUpwardLift);
    }
}

void Damage::show_explosion() {
    // Once per projectile: a contact and the burn-out may both set it off in one frame.
    if (!Effect || effect_shown_) return;
    effect_shown_ = true;
    auto* copy = engine::world().instantiate(Effect, transform().position(), transform().rotation());
    if (copy) engine::destroy(copy, kEffectLife);
}

void Damage::on_collision_enter(const engine::Collision& c) {
    engine::GameObject& other = *c.game_object;
    // Every step runs even once the projectile is on its way out: removal waits
    // for the end of the frame.
    if (HitedActive && !other.compare_tag(tags::Particle) && other.tag() != tag()) {
        if (!Explosive) {
            if (auto* hp = other.get_component<DamageManager>()) hp->ApplyDamage(DamageBase::Damage);
        }
        Active();
    }
    if (other.compare_tag(tags::Enemy)) other.send_message(msg::explode);
    if (other.compare_tag(tags::wall) || other.compare_tag(tags::blocker)) should_show_effect = true;
    if (other.compare_tag(tags::building_blocker)) Active();
    if (DamageBase::Damage > kHeavyDamage) {
        const engine::vec3 at = transform().position();
        engine::world().for_each_with_tag(tags::enemy_soldier, [&](engine::GameObject* soldier) {
            engine::log("HERE");
            soldier->send_message(msg::explode, at);
        });
    }
}

VARNOK_REGISTER(Damage) {
    DamageBase::describe(reg);
    reg.field("Explosive", &Damage::Explosive)
        .field("ExplosionRadius", &Damage::ExplosionRadius)
        .field("ExplosionForce", &Damage::ExplosionForce)
        .field("HitedActive", &Damage::HitedActive)
        .field("TimeActive", &Damage::TimeActive)
        .field("is_rocket", &Damage::is_rocket)
        .handler("Active", &Damage::Active)
        .handler("show_explosion", &Damage::show_explosion);
}

}  // namespace game
