#pragma once
// An enemy projectile: flies straight to its target point and hurts the player
// when it passes through the player's trigger volume.
#include "engine/core/object.h"

namespace game {

class enemy_bullet_mover : public engine::Component {
public:
    static constexpr float kSpeed = 150.f;

    engine::vec3 target{0.f};  // (0, 0, 0): not set yet, the projectile waits
    float damage = 2.f;
    bool is_rocket = false;

    void start() override;
    void update() override;
    void fixed_update() override;
    void on_trigger_enter(engine::Collider& other) override;

    // The damage of an infantry bullet on a level: half the level, 2 to 5.
    static float bullet_damage_for_level(int level_no);

private:
    void arrive();

    // A physics step has looked for contacts with the projectile at its target.
    bool contact_checked_at_target_ = false;
};

}  // namespace game
