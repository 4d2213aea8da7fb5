/*
 * Runs a soldier with legacy-style named clips, from his entry or parachute descent through
 * shooting to death. `is_running` stays true until shooting begins, and `current_animation` names
 * the clip that update() starts again whenever it has stopped; each start of the shooting clip
 * fires a round. Damage from messages and bullets passes through take(), and a health of 0 or less
 * leads to death_actions(), directly or by way of die(). `is_soldier_dead` keeps a death from
 * being counted twice.
 */
#include "game/enemies/infantry/enemy_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/enemies/damage/soldier_death.h"
#include "game/enemies/fire/infantry_shot.h"
#include "game/session/game_manager.h"
#include "game/session/in_game_gui.h"
#include "game/shared/DamageBase.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/play_state.h"

namespace game {

namespace {
constexpr float kDropHeight = 50.f;
constexpr float kLandingBelow = 0.3f;
// Multiplied by the time of one frame but applied on one frame in five, so at a steady rate the
// fall is 45 / 5 = 9 units a second. Changing kFrameDivider changes the fall speed too.
constexpr float kDescentSpeed = 45.f;
constexpr float kLandedWithin = 0.2f;
constexpr float kLandingPause = 0.5f;
constexpr float kFade = 0.01f;
constexpr float kBulletDeathFade = 0.1f;
constexpr float kBlastClipSpeed = 0.8f;
constexpr int kFrameDivider = 5;
constexpr int kArrowLevels = 9;
constexpr int kPlainBullet = 50;
constexpr int kBlastingBullet = 80;
constexpr int kBlastDamage = 100;
constexpr int kManualDamage = 200;
constexpr int kAirStrike = 1000;

void face(engine::Transform& t, const engine::vec3& point) {
    // A point equal to the position gives no direction to look in.
    if (point != t.position()) t.look_at(point);
}
}  // namespace

const std::string& enemy_controller::clip(int i) const {
    // Static, so the reference returned for an index outside the list stays valid. update() takes
    // an empty name as nothing to play.
    static const std::string none;
    return i >= 0 && i < static_cast<int>(animations.size()) ? animations[static_cast<std::size_t>(i)] : none;
}

void enemy_controller::awake() {
    if (!is_paratrooper) return;
    // Taken before the lift: a soldier placed at height 10 gets a landing point at 9.7 and starts
    // his fall from 60.
    target_point = transform().position() - engine::vec3(0.f, kLandingBelow, 0.f);
    transform().set_position(transform().position() + engine::vec3(0.f, kDropHeight, 0.f));
}

void enemy_controller::start() {
    // Read once; facing and aiming use this position from then on, even if the player moves.
    if (auto* player = engine::find_with_tag(tags::Player)) player_pos = player->transform().position();
    if (auto* cam = engine::Camera::main()) cam_transform = cam->game_object().ref();
    gameobject_rigid = get_component<engine::Rigidbody>();
    is_running = true;
    if (!is_paratrooper) target_point = engine::vec3(0.f);
    current_animation = clip(kEntryClip);
    if (anim) anim->cross_fade(current_animation, kFade);
    gui_script = tagged_component<InGameGUI>(tags::ingamegui);
    if (GameManager::level_no <= kArrowLevels && arrow_ptr) arrow_ptr->set_active(true);
    transform().set_euler_angles({0.f, static_cast<float>(engine::random::range(0, 360)), 0.f});
}

// Lets a paratrooper killed in the air fall. update() calls it on every frame after his death, so
// both steps check whether they are still needed.
void enemy_controller::drop() {
    if (parachute_obj && parachute_obj->active_self()) parachute_obj->set_active(false);
    if (gameobject_rigid && !gameobject_rigid->use_gravity) {
        // A kinematic body ignores gravity, so this has to be off for the fall.
        gameobject_rigid->is_kinematic = false;
        gameobject_rigid->use_gravity = true;
        gameobject_rigid->wake_up();
    }
}

void enemy_controller::update() {
    if (is_dead || (gui_script && gui_script->Mode != PlayMode::playing)) {
        if (is_dead && is_paratrooper) drop();
        return;
    }
    if (is_running) {
        if (++counter >= kFrameDivider) {
            counter = 0;
            if (is_paratrooper) {
                transform().set_position(engine::move_towards(transform().position(), target_point,
                                                              kDescentSpeed * engine::time().delta_time));
                face(transform(), player_pos);
                // The tolerance ends the descent; the soldier keeps `is_running` until the landing
                // pause is over.
                if (glm::distance(transform().position(), target_point) < kLandedWithin) {
                    start_routine(start_shooting_paraTrooper());
                    if (parachute_obj) parachute_obj->set_active(false);
                }
            }
        }
    } else {
        face(transform(), player_pos);
    }
    // A clip that has ended, or a name just changed by start_shooting(), is not playing and gets
    // started here. The rate of fire therefore follows the length of the shooting clip.
    if (!anim || current_animation.empty() || anim->is_playing(current_animation)) return;
    anim->cross_fade(current_animation, kFade);
    // During the golden bullet the clip still restarts, but without a round.
    if (current_animation != clip(kShootingClip) || play::golden_bullet_active) return;
    const engine::vec3 camera = cam_transform ? cam_transform->transform().position() : player_pos;
    infantry_shot(bullet_prefab, bullet_fire_pos.get(), camera, bullet_count, player_pos);
}

engine::Routine enemy_controller::start_shooting_paraTrooper() {
    co_await engine::wait_seconds(kLandingPause);
    is_running = false;
    current_animation = clip(kShootingClip);
}

void enemy_controller::start_shooting() {
    // A paratrooper gets here by landing instead; clearing `is_running` in the air would end his
    // descent there.
    if (is_paratrooper) return;
    is_running = false;
    current_animation = clip(kShootingClip);
}

void enemy_controller::my_spawn_id(int id) {
    engine::log("afjhasj");
    my_pos_id = id;
}

// Lowers health, reports the new value, which can be below 0, and spawns blood. It does not test
// for death: the callers do, since they differ in clip and fade.
void enemy_controller::take(int amount) {
    health_value -= amount;
    if (health_dis_contrl) health_dis_contrl->send_message(msg::change_health, health_value);
    if (blood_prefab) {
        const engine::vec3 at = blood_ins_pos ? blood_ins_pos->transform().position() : transform().position();
        engine::world().instantiate(blood_prefab, at, engine::identity_rotation());
    }
}

void enemy_controller::die(int clip_index, float fade) {
    is_dead = true;
    current_animation = clip(clip_index);
    if (anim) anim->cross_fade(current_animation, fade);
    death_actions();
}

void enemy_controller::death_actions() {
    is_soldier_dead = true;
    // The new tag takes the body out of searches for its former one during the time until it is
    // removed.
    game_object().set_tag("dead_soldier");
    count_soldier_kill();
    engine::destroy(&game_object(), kRemoveAfter);
}

void enemy_controller::damage_is(float amount) {
    if (is_soldier_dead) return;
    // The fraction is cut off: 49.9 takes 49.
    take(static_cast<int>(amount));
    if (health_value <= 0) die(kDeathClip, kFade);
}

void enemy_controller::damage() {
    if (is_soldier_dead) return;
    engine::log("damage is called " + std::to_string(health_value - kManualDamage));
    take(kManualDamage);
    if (health_value <= 0) die(kDeathClip, kFade);
}

void enemy_controller::die_with_air_strike() {
    if (is_soldier_dead) return;
    take(kAirStrike);
    if (health_value > 0) return;
    die(kDeathClip, kFade);
    // Reached after a kill, so a soldier who survives the strike shows no explosion.
    if (air_strike_explosion)
        engine::world().instantiate(air_strike_explosion, transform().position(), engine::identity_rotation());
}

void enemy_controller::explode(engine::vec3 point) {
    // The sender may address soldiers at any distance; the range is tested here by each receiver.
    if (is_soldier_dead || glm::distance(transform().position(), point) > kBlastRadius) return;
    if (gameobject_rigid) {
        gameobject_rigid->is_kinematic = false;
        gameobject_rigid->use_gravity = true;
    }
    take(kBlastDamage);
    if (health_value > 0) return;
    die(kBlastDeathClip, kFade);
    // Has to follow die(), which puts the blast clip into `current_animation`; earlier, the speed
    // would go to the previous clip.
    if (anim) anim->set_speed(current_animation, kBlastClipSpeed);
}

void enemy_controller::on_trigger_enter(engine::Collider& other) {
    auto& bullet = other.game_object();
    if (!bullet.compare_tag(tags::Bullet)) return;
    // A projectile that carries a damage value says how hard it hits.
    auto* carried = bullet.get_component<DamageBase>();
    const int amount = carried ? carried->Damage : kPlainBullet;
    take(amount);
    // A carried value of 81 or more spreads to the other soldiers as an explosion at this
    // position, while 80 does not. This soldier is left out because he has just taken the hit
    // itself.
    if (carried && amount > kBlastingBullet) {
        const engine::vec3 here = transform().position();
        for (auto* soldier : engine::world().find_all_with_tag(tags::enemy_soldier))
            if (soldier != &game_object()) soldier->send_message(msg::explode, here, false);
    }
    // A body can still be struck and bleed, but its death is not counted again. With health 120,
    // plain bullets leave 70, 20 and then -30, so the third one kills.
    if (health_value > 0 || is_soldier_dead) return;
    is_dead = true;
    if (anim) anim->stop();
    current_animation = clip(kDeathClip);
    // Blends over 0.1 s, where die() with kFade takes 0.01 s.
    if (anim) anim->cross_fade(current_animation, kBulletDeathFade);
    death_actions();
    // Sent after the death is recorded, so damage that comes back to this soldier from the
    // projectile going off meets `is_soldier_dead`.
    bullet.send_message(msg::Active, {}, false);
}

VARNOK_REGISTER(enemy_controller) {
    reg.field("animations", &enemy_controller::animations)
        .field("anim", &enemy_controller::anim)
        .field("bullet_prefab", &enemy_controller::bullet_prefab)
        .field("bullet_fire_pos", &enemy_controller::bullet_fire_pos)
        .field("blood_prefab", &enemy_controller::blood_prefab)
        .field("blood_ins_pos", &enemy_controller::blood_ins_pos)
        .field("air_strike_explosion", &enemy_controller::air_strike_explosion)
        .field("arrow_ptr", &enemy_controller::arrow_ptr)
        .field("health_dis_contrl", &enemy_controller::health_dis_contrl)
        .field("is_paratrooper", &enemy_controller::is_paratrooper)
        .field("parachute_obj", &enemy_controller::parachute_obj)
        .handler("start_shooting", &enemy_controller::start_shooting)
        .handler("my_spawn_id", &enemy_controller::my_spawn_id)
        .handler("damage_is", &enemy_controller::damage_is)
        .handler("damage", &enemy_controller::damage)
        .handler("die_with_air_strike", &enemy_controller::die_with_air_strike)
        .handler("explode", &enemy_controller::explode);
}

}  // namespace game
