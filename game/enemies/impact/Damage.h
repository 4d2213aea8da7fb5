#pragma once
// The impact component of a projectile: on contact (or when its fuse runs out)
// it removes the projectile, optionally blasting the area around it.
#include "game/shared/DamageBase.h"

namespace engine {
struct Collision;
}

namespace game {

class Damage : public DamageBase {
public:
    bool Explosive = false;
    float ExplosionRadius = 20.f;
    float ExplosionForce = 1000.f;
    bool HitedActive = true;  // false: only the fuse sets it off
    float TimeActive = 0.f;
    bool is_rocket = false;
    float timetemp = 0.f;
    bool should_show_effect = false;

    void start() override;
    void update() override;
    void on_collision_enter(const engine::Collision& c) override;

    // Goes off now: the blast and its effect when explosive, then the projectile is removed.
    void Active() override;
    // The effect at the projectile, removed 3 s later; once per projectile.
    void show_explosion();

private:
    void blast();
    bool effect_shown_ = false;
};

}  // namespace game
