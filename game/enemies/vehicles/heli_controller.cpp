/*
 * Flies a helicopter in, turns it toward the player for a fixed time, then starts its weapon and
 * hover animation. update drives the flight and the turn, while fire_after_turn ends the turn
 * through need_rotation and starts the animation through start_moving.
 */
#include "game/enemies/vehicles/heli_controller.h"

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "game/enemies/vehicles/vehicle_common.h"
#include "game/session/game_manager.h"
#include "game/session/tutorial.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr int kHealth = 3500;
constexpr int kSpeed = 20;
constexpr float kTurnToPlayer = 5.f;  // per second
constexpr float kTurnTime = 2.f;
constexpr float kClipFade = 0.01f;
}  // namespace

heli_controller::heli_controller() : flying_vehicle("helicopter", kHealth, kSpeed, GameManager::heli_destroyed) {}

void heli_controller::start() {
    if (tutorial::is_tut_running && arrow_Quad) arrow_Quad->set_active(true);
    if (auto p = player_position()) player = *p;
    begin_flight("heli_dest_pos");
}

void heli_controller::update() {
    // Stands before the return below because need_rotation is already false when start_moving
    // becomes true.
    if (start_moving && heli_moving_anim) heli_moving_anim->cross_fade("heli_animation", kClipFade);
    if (fly() || !need_rotation) return;
    // Without a player the last known position is kept as the aim.
    if (auto p = player_position()) player = *p;
    // Scaled by frame time: at 60 frames a second this is 5 / 60, about 0.083 per frame.
    turn_toward(transform(), player, kTurnToPlayer * engine::time().delta_time);
    if (send_co_call) {
        // The turn goes on for many frames, and clearing the flag keeps each of them from starting
        // another routine.
        send_co_call = false;
        start_routine(fire_after_turn());
    }
}

engine::Routine heli_controller::fire_after_turn() {
    co_await engine::wait_seconds(kTurnTime);
    need_rotation = false;
    // Without a weapon the turn still ends, but neither the animation nor the firing starts.
    if (!weapon) co_return;
    start_moving = true;
    weapon->send_message(msg::start_firing);
}

void heli_controller::spawn_wreck(const engine::vec3& at) {
    // Adds the helicopter's own wreck to the shared blast; both damage_is and explode get here
    // through the virtual call.
    spawn_effect(destroyed_Heli, at, engine::identity_rotation());
    flying_vehicle::spawn_wreck(at);
}

VARNOK_REGISTER(heli_controller) {
    flying_vehicle::describe(reg);
    reg.field("heli_moving_anim", &heli_controller::heli_moving_anim)
        .field("destroyed_Heli", &heli_controller::destroyed_Heli)
        .field("arrow_Quad", &heli_controller::arrow_Quad);
}

}  // namespace game
