/*
 * Keeps a soldier's health and turns hits into reactions or death. Bullets and blasts all pass
 * through damage_is(), which updates the health bar and then either plays a hit reaction on the
 * movement component in use or runs death_actions(). Death gives up the soldier's position, counts
 * the kill, stops agent and animation, and lets the limbs fall. The order matters there, since the
 * later steps switch off what the earlier ones need.
 */
#include "game/enemies/damage/enemy_damage.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/damage/soldier_death.h"
#include "game/enemies/infantry/enemy_attacking_1.h"
#include "game/enemies/infantry/enemy_movement1.h"
#include "game/enemies/infantry/enemy_movement2.h"
#include "game/shared/names.h"

namespace game {

namespace {
// Finds a component only if it is switched on, so that messages reach the movement currently in
// control and not a disabled one on the same soldier.
template <class T>
T* active(const engine::GameObject& o) {
    auto* c = o.get_component<T>();
    return c && c->is_active_and_enabled() ? c : nullptr;
}
}  // namespace

void enemy_damage::awake() {
    if (!animator) animator = game_object().get_component_in_children<engine::Animator>(true);
}

// While the soldier lives its limbs are kinematic, so the clips pose them and physics does not.
void enemy_damage::start() { set_ragdoll(false); }

void enemy_damage::set_ragdoll(bool falling) {
    // Limbs without joints would stand as a stack of boxes; a push that grows
    // with the height of each part topples the body backwards.
    constexpr float kTopplePerUnit = 1.6f;
    const engine::vec3 back = -transform().forward();
    const float ground = transform().position().y;
    for (auto* body : game_object().get_components_in_children<engine::Rigidbody>(true)) {
        body->is_kinematic = !falling;
        if (!falling) continue;
        body->wake_up();
        // Height is measured from the soldier's own origin: a part 1.5 units up gets a push of
        // 2.4, one at or below the origin gets none.
        const float height = std::max(0.f, body->transform().position().y - ground);
        body->add_force(back * (kTopplePerUnit * height), engine::ForceMode::VelocityChange);
    }
}

void enemy_damage::spawn_effect(const engine::TemplateRef& effect) {
    if (effect) engine::world().instantiate(effect, transform().position(), engine::identity_rotation());
}

void enemy_damage::damage_is(float amount) {
    if (is_dead) return;
    // The cast drops the fraction: 12.7 takes 12 points, 0.9 takes none.
    health_value -= static_cast<int>(amount);
    spawn_effect(blood_prefab);
    if (health_dis_contrl) health_dis_contrl->send_message(msg::change_health, health_value);
    if (health_value <= 0) {
        // Set before the death steps, so a further hit returns at the top and the kill is counted
        // once.
        is_dead = true;
        death_actions();
        return;
    }
    if (auto* m2 = active<enemy_movement2>(game_object())) m2->hit_play_2();
    if (auto* a1 = active<enemy_attacking_1>(game_object())) a1->play_hit_2();
}

void enemy_damage::death_actions() {
    // Must come before the attacking component is disabled below, because active() would then no
    // longer find it.
    if (auto* m2 = active<enemy_movement2>(game_object())) m2->release_position();
    if (auto* a1 = active<enemy_attacking_1>(game_object())) a1->release_position();
    game_object().set_tag("dead_soldier");
    count_soldier_kill();
    if (auto* sound = engine::find_with_tag(tags::interactive_sound)) {
        sound->send_message(msg::play_you_spotted, {}, false);
        sound->send_message(msg::play_enemy_die, {}, false);
    }
    if (auto* a1 = get_component<enemy_attacking_1>()) a1->set_enabled(false);
    // Switched off mid-walk, the attacking movement leaves the agent on its path,
    // and the agent would carry the fallen body along the ground.
    if (auto* agent = get_component<engine::NavMeshAgent>()) {
        agent->set_velocity(engine::vec3(0.f));
        agent->set_stopped(true);
    }
    if (animator) {
        animator->set_enabled(false);
        // The controller's clips pose the limbs; left playing they would hold the ragdoll up.
        if (auto* clips = animator->get_component<engine::Animation>()) {
            clips->stop();
            clips->set_enabled(false);
        }
    }
    // Comes after the animator and clips are off, so nothing poses the limbs against the physics.
    set_ragdoll(true);
    engine::destroy(&game_object(), kRemoveAfter);
}

void enemy_damage::die_with_barrel_explosion() {
    // 1000 points exceed the default health of 100. On a soldier already dead the damage is
    // ignored, but the explosion still appears.
    damage_is(kBlastDeath);
    spawn_effect(barrel_explosion);
}

void enemy_damage::die_with_air_strike() {
    damage_is(kBlastDeath);
    spawn_effect(explosion_prefeb);
}

void enemy_damage::start_shooting() {
    // Fetched without the active() test, so this movement is told to fire even while disabled,
    // unlike enemy_movement2 below.
    if (auto* m1 = get_component<enemy_movement1>()) {
        m1->start_firing();
        if (animator) animator->set_bool("scared_run", true);
    }
    if (auto* m2 = active<enemy_movement2>(game_object())) m2->start_action();
}

void enemy_damage::golden_shot_stop_navmesh_agent() {
    if (auto* m2 = active<enemy_movement2>(game_object())) m2->stop_movement();
    if (auto* a1 = active<enemy_attacking_1>(game_object())) a1->stop_movement();
}

VARNOK_REGISTER(enemy_damage) {
    reg.field("blood_prefab", &enemy_damage::blood_prefab)
        .field("explosion_prefeb", &enemy_damage::explosion_prefeb)
        .field("barrel_explosion", &enemy_damage::barrel_explosion)
        .field("health_dis_contrl", &enemy_damage::health_dis_contrl)
        .field("animator", &enemy_damage::animator)
        .handler("damage_is", &enemy_damage::damage_is)
        .handler("die_with_barrel_explosion", &enemy_damage::die_with_barrel_explosion)
        .handler("die_with_air_strike", &enemy_damage::die_with_air_strike)
        .handler("start_shooting", &enemy_damage::start_shooting)
        .handler("golden_shot_stop_navmesh_agent", &enemy_damage::golden_shot_stop_navmesh_agent)
        .handler("text_no", &enemy_damage::set_text_no);
}

}  // namespace game
