/*
 * Flies a missile through two loops: the physics step sets its velocity along the current facing,
 * and the frame update turns that facing toward Target. Steering therefore works only through the
 * rotation. With Seeker set, update also looks for a new target when none is held, and near the
 * end of the lifetime it triggers the damage component.
 */
#include "game/kit/MoverMissile.h"

#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/shared/DamageBase.h"

namespace game {

namespace {
constexpr float kFuseBeforeEnd = 0.5f;
}

void MoverMissile::awake() {
    timeCount = static_cast<float>(engine::time().time);
    // Removal is scheduled at launch, so a missile that hits nothing still goes after LifeTime.
    engine::destroy(&game_object(), LifeTime);
}

void MoverMissile::fixed_update() {
    auto* body = get_component<engine::Rigidbody>();
    const float step = engine::time().fixed_delta_time;
    if (body) {
        namespace rnd = engine::random;
        const engine::vec3 noise{rnd::range(-Noise.x, Noise.x), rnd::range(-Noise.y, Noise.y),
                                 rnd::range(-Noise.z, Noise.z)};
        // Replaces the velocity on each step, noise included, so neither gravity nor earlier noise
        // builds up. With a step of 0.02, a Speed of 80 gives a length of 1.6 before noise.
        body->set_velocity(transform().forward() * Speed * step + noise);
    }
    if (Speed < SpeedMax) Speed += SpeedMult * step;
}

void MoverMissile::update() {
    const float now = static_cast<float>(engine::time().time);
    // With a LifeTime of 5 the damage component fires from 4.5 seconds on, before the scheduled
    // removal takes the missile. fused_ keeps it to one call.
    if (!fused_ && now >= timeCount + LifeTime - kFuseBeforeEnd) {
        if (auto* impact = get_component<DamageBase>()) {
            fused_ = true;
            impact->Active();
        }
    }
    if (Target) {
        const engine::vec3 to = Target->transform().position() - transform().position();
        if (glm::dot(to, to) > 1e-12f) {
            transform().set_rotation(
                engine::slerp(transform().rotation(), engine::look_rotation(to), engine::time().delta_time * Damping));
        }
        // A cosine of 0.5 is a cone of 60 degrees around the nose. A target outside it is dropped,
        // as is one at the missile's own position, where facing gives -1.
        if (facing(*Target) < TargetLockDirection) Target.reset();
    }
    if (Seeker) {
        // Counts frames, not seconds: with 40, the first 41 updates only count and the 42nd can
        // seek.
        if (timetorock <= DurationLock) timetorock += 1;
        else if (!locked && !Target) seek();
    }
    // Clearing the lock when the target is gone lets seek run again on a later frame.
    if (!Target) locked = false;
}

void MoverMissile::seek() {
    float nearest = std::numeric_limits<float>::max();
    engine::GameObject* best = nullptr;
    for (auto& tag : TargetTag) {
        engine::world().for_each_with_tag(tag, [&](engine::GameObject* o) {
            const float d = glm::distance(o->transform().position(), transform().position());
            // A candidate must be both within range and inside the same cone that update uses to
            // keep a target; otherwise it would be dropped right after being picked.
            if (d > static_cast<float>(DistanceLock) || facing(*o) < TargetLockDirection) return;
            // The nearest is kept across the whole tag list, so the order of the tags gives no
            // priority.
            if (d < nearest) {
                nearest = d;
                best = o;
            }
        });
    }
    // With no candidate the lock stays open and the search is repeated next frame.
    if (!best) return;
    Target = best;
    locked = true;
}

VARNOK_REGISTER(MoverMissile) {
    WeaponBase::describe(reg);
    reg.field("Damping", &MoverMissile::Damping)
        .field("Speed", &MoverMissile::Speed)
        .field("SpeedMax", &MoverMissile::SpeedMax)
        .field("SpeedMult", &MoverMissile::SpeedMult)
        .field("Noise", &MoverMissile::Noise)
        .field("TargetLockDirection", &MoverMissile::TargetLockDirection)
        .field("DistanceLock", &MoverMissile::DistanceLock)
        .field("DurationLock", &MoverMissile::DurationLock)
        .field("Seeker", &MoverMissile::Seeker)
        .field("LifeTime", &MoverMissile::LifeTime);
}

}  // namespace game
