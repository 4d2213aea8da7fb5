#pragma once
// A player bullet: flies straight to the point the gun aimed at and delivers the
// gun's decision there, once. A rocket explodes on what it strikes.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "game/shared/aimed_bullet.h"

namespace game {

class player_bullet_mover : public engine::Component, public aimed_bullet {
public:
    static constexpr float kSpeed = 500.f;
    static constexpr float kLifetime = 2.f;

    engine::vec3 target{0.f};  // zero: no target
    // Where the aimed ray met the surface and which way that surface faces (the
    // target itself is scattered about it); the strike's effect shows there.
    engine::vec3 impact_point{0.f}, impact_normal{0.f, 1.f, 0.f};
    engine::Ref<engine::GameObject> target_object;
    float damage_is = 0.f;
    bool is_rocket = false;
    engine::TemplateRef explosion;
    bool is_call = false;
    bool delivered = false;

    void start() override;
    void update() override;
    void aim(engine::vec3 to, engine::GameObject* struck, float damage) override {
        target = to;
        target_object = struck;
        damage_is = damage;
    }

private:
    void arrive();
    void explode_here();
    static engine::GameObject& struck(engine::GameObject& obj);
    void deliver_damage(engine::GameObject& root, float damage);
};

}  // namespace game
