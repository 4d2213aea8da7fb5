#pragma once
// A homing missile: flies along its facing with a little noise, turns toward its
// target, and after a short blind run seeks the nearest tagged object in its cone.
#include "game/kit/WeaponBase.h"

namespace game {

class MoverMissile : public WeaponBase {
public:
    float Damping = 3.f;
    float Speed = 80.f;  // times the physics step: the velocity's length per step of speed
    float SpeedMax = 80.f;
    float SpeedMult = 1.f;
    engine::vec3 Noise{20.f, 20.f, 20.f};
    float TargetLockDirection = 0.5f;
    int DistanceLock = 70;
    int DurationLock = 40;  // frames before it starts seeking
    bool Seeker = false;
    float LifeTime = 5.f;

    bool locked = false;
    int timetorock = 0;
    float timeCount = 0.f;

    void awake() override;
    void fixed_update() override;
    void update() override;

private:
    void seek();
    bool fused_ = false;
};

}  // namespace game
