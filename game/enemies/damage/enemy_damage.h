#pragma once
// Health, hit reactions and death of a rigged soldier; at death its parts fall
// as a ragdoll.
#include "engine/anim/animator.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class enemy_damage : public engine::Component {
public:
    static constexpr float kRemoveAfter = 5.f;
    static constexpr float kBlastDeath = 1000.f;

    int health_value = 100;
    bool is_dead = false;
    int text_no = -1;  // the texture variant the soldier's look was given ("text_no")
    void set_text_no(int no) { text_no = no; }
    engine::TemplateRef blood_prefab;
    engine::TemplateRef explosion_prefeb;
    engine::TemplateRef barrel_explosion;
    engine::Ref<engine::GameObject> health_dis_contrl;
    engine::Ref<engine::Animator> animator;

    void awake() override;
    void start() override;

    void damage_is(float amount);
    void die_with_barrel_explosion();
    void die_with_air_strike();
    void start_shooting();
    void golden_shot_stop_navmesh_agent();

private:
    void death_actions();
    void set_ragdoll(bool falling);
    void spawn_effect(const engine::TemplateRef& effect);
};

}  // namespace game
