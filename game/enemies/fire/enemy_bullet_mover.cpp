#include "game/enemies/fire/enemy_bullet_mover.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/session/game_manager.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr int kLuckySplash = 7;
}

float enemy_bullet_mover::bullet_damage_for_level(int level_no) {
    return static_cast<float>(std::clamp(level_no / 2, 2, 5));
}

void enemy_bullet_mover::start() {
    if (!is_rocket) damage = bullet_damage_for_level(GameManager::level_no);
    if (target != transform().position()) transform().look_at(target);
}

void enemy_bullet_mover::update() {
    if (target == engine::vec3(0.f)) return;
    const engine::vec3 here = transform().position();
    if (here != target) {
        transform().set_position(engine::move_towards(here, target, kSpeed * engine::time().delta_time));
        return;
    }
    // Frames outnumber physics steps, so the frame after the stop may have none: the
    // projectile stays until one has seen it there, or a shot that stops inside the
    // player would miss him on some frames (and, fired at a steady rhythm, on all).
    if (contact_checked_at_target_) arrive();
}

void enemy_bullet_mover::fixed_update() {
    // The step that follows this call finds the contacts of the pose it sees now.
    if (target != engine::vec3(0.f) && transform().position() == target) contact_checked_at_target_ = true;
}

void enemy_bullet_mover::arrive() {
    if (is_rocket) {
        send_message(msg::show_explosion, {}, false);
        // The camera shake is an effect the main camera may carry; without one the blast is not felt.
        if (auto* cam = engine::Camera::main()) {
            if (auto* shake = cam->game_object().get_component("CameraShake")) shake->set_enabled(true);
        }
        // The engine turns the integer into the float the player's handler takes.
        if (engine::random::range(1, 5) == 3) {
            if (auto* player = engine::find_with_tag(tags::Player)) player->send_message(msg::make_damage, kLuckySplash);
        }
    }
    engine::destroy(&game_object());
}

void enemy_bullet_mover::on_trigger_enter(engine::Collider& other) {
    if (!other.game_object().compare_tag(tags::Player)) return;
    other.game_object().send_message(msg::make_damage, damage);
    // The HUD's arc shows the side it came from: a point back along its flight.
    if (auto* hud = engine::find_with_tag(tags::ingamegui))
        hud->send_message(msg::show_hit_direction, transform().position() - transform().forward() * 20.f, false);
    if (is_rocket) {
        send_message(msg::show_explosion, {}, false);
        send_message(msg::Active, {}, false);
    }
}

VARNOK_REGISTER(enemy_bullet_mover) {
    reg.field("damage", &enemy_bullet_mover::damage).field("is_rocket", &enemy_bullet_mover::is_rocket);
}

}  // namespace game
