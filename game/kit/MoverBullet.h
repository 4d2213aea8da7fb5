#pragma once
// A straight projectile: flies along its facing (or, force-driven, turns to face
// where it goes), speeding up to its top speed, and goes after its lifetime.
#include "game/kit/WeaponBase.h"

namespace game {

class MoverBullet : public WeaponBase {
public:
    int Lifetime = 0;  // seconds
    float Speed = 80.f;
    float SpeedMax = 80.f;
    float SpeedMult = 1.f;

    void awake() override;
    void fixed_update() override;
};

}  // namespace game
