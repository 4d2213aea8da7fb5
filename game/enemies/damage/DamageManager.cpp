/*
 * Takes hit points off an object with a random hit sound per hit; when fewer than one is left,
 * Dead() leaves the effect behind and removes the object.
 */
#include "game/enemies/damage/DamageManager.h"

#include "engine/core/world.h"
#include "game/enemies/impact/random_clip.h"

namespace game {

void DamageManager::start() { parent = engine::world().find("parent"); }

void DamageManager::ApplyDamage(int amount) {
    if (HP < 0) return;
    play_random_clip_at(HitSound, transform().position());
    HP -= amount;
    if (HP < 1) Dead();
}

void DamageManager::Dead() {
    if (Effect) {
        auto* copy = engine::world().instantiate(Effect, transform().position(), transform().rotation());
        // The copy goes under the scene's shared object, not under this one, which is destroyed
        // next.
        if (copy && parent) copy->transform().set_parent(parent.get());
    }
    engine::destroy(&game_object());
}

VARNOK_REGISTER(DamageManager) {
    reg.field("HitSound", &DamageManager::HitSound)
        .field("Effect", &DamageManager::Effect)
        .field("HP", &DamageManager::HP)
        .handler("ApplyDamage", &DamageManager::ApplyDamage)
        .handler("Dead", &DamageManager::Dead);
}

}  // namespace game
