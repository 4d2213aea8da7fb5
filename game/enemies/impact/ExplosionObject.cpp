/*
 * Plays a sound and throws out `Num` copies of `Prefab` when the effect starts. Each copy gets its
 * place, lifetime, size and push in a single pass, and nothing is tracked afterwards. The mute
 * flag silences the sound but leaves the debris.
 */
#include "game/enemies/impact/ExplosionObject.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/impact/random_clip.h"
#include "game/session/game_manager1.h"

namespace game {

void ExplosionObject::start() {
    auto& t = transform();
    if (!GameManager1::isSoundMute) play_random_clip_at(Sounds, t.position());
    if (!Prefab) return;
    namespace rnd = engine::random;
    for (int n = 0; n < Num; ++n) {
        // Whole numbers divided by 10 give steps of 0.1: x and z run from -1.0 to 0.9, y from -1.0
        // to 1.9, so pieces start mostly above the centre.
        const engine::vec3 offset =
            engine::vec3(static_cast<float>(rnd::range(-10, 10)), static_cast<float>(rnd::range(-10, 20)),
                         static_cast<float>(rnd::range(-10, 10))) /
            10.f;
        auto* piece = engine::world().instantiate(Prefab, t.position() + offset, t.rotation());
        if (!piece) continue;
        engine::destroy(piece, LifeTimeObject);
        // With `Scale` 20 a random size is 1 to 19, while a fixed one is 20. A size below 1 leaves
        // the piece at the scale of its template.
        const int s = RandomScale ? rnd::range(1, Scale) : Scale;
        if (s >= 1) piece->transform().set_local_scale(engine::vec3(static_cast<float>(s)));
        if (auto* body = piece->get_component<engine::Rigidbody>()) {
            body->add_force({rnd::range(-Force.x, Force.x), rnd::range(-Force.y, Force.y),
                             rnd::range(-Force.z, Force.z)});
        }
    }
}

VARNOK_REGISTER(ExplosionObject) {
    reg.field("Force", &ExplosionObject::Force)
        .field("Prefab", &ExplosionObject::Prefab)
        .field("Num", &ExplosionObject::Num)
        .field("Scale", &ExplosionObject::Scale)
        .field("Sounds", &ExplosionObject::Sounds)
        .field("LifeTimeObject", &ExplosionObject::LifeTimeObject)
        .field("RandomScale", &ExplosionObject::RandomScale);
}

}  // namespace game
