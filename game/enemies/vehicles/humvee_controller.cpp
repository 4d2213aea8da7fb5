/*
 * Drives a humvee toward its end point, stops it within a random distance and starts its weapon.
 * start picks the target, speed and stopping distance, so the spawn index must have arrived by
 * then. update watches the distance until is_moving goes false, which makes the stop final. Damage
 * and "explode" share is_destroyed, so the vehicle is finished once.
 */
#include "game/enemies/vehicles/humvee_controller.h"

#include <glm/geometric.hpp>

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/positions/class_of_trans.h"
#include "game/enemies/vehicles/vehicle_common.h"
#include "game/session/game_manager.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr int kCheckEveryFrames = 5;
constexpr float kMinSpeed = 7.f, kMaxSpeed = 9.f;
constexpr int kMinStop = 5, kStopBound = 15;
}  // namespace

void humvee_controller::start() {
    start_pos_script = point_set_tagged("humvee_spawn_pos");
    end_pos_script = point_set_tagged("humvee_end_pos");
    max_start_pos = start_pos_script ? start_pos_script->count() : 0;
    max_end_pos = end_pos_script ? end_pos_script->count() : 0;
    // Without a paired end point the target is the humvee's own position, so it stops and opens
    // fire at the first distance check.
    target_point = paired_point("humvee_end_pos", my_pos_id).value_or(transform().position());
    agent = get_component<engine::NavMeshAgent>();
    if (agent) {
        agent->set_destination(target_point);
        agent->speed = engine::random::range(kMinSpeed, kMaxSpeed);
    }
    is_moving = true;
    // The upper bound of a whole-number draw is left out, as the index draws in point_holds.h rely
    // on, so this gives 5 to 14.
    stopping_distance = static_cast<float>(engine::random::range(kMinStop, kStopBound));
}

void humvee_controller::update() {
    if (!is_moving) return;
    // Four updates return here and the fifth measures. At speed 9 and 60 frames a second the
    // humvee can go about 0.75 units past the stopping distance before it is noticed.
    if (++counter < kCheckEveryFrames) return;
    counter = 0;
    // A straight-line distance, not the length of the path left to drive.
    if (glm::distance(transform().position(), target_point) >= stopping_distance) return;
    if (agent) agent->set_stopped(true);
    // The wheels stop rolling with the humvee.
    if (auto* wheels = get_component<engine::Animation>()) wheels->stop();
    is_moving = false;
    if (weapon) weapon->send_message(msg::start_firing);
}

void humvee_controller::damage_is(int amount) {
    // Only the fatal hit goes on from here.
    if (!take_vehicle_damage(total_health, is_destroyed, amount)) return;
    auto& t = transform();
    // The wreck takes over the humvee's rotation, while the blast below is placed unrotated.
    spawn_effect(destroyed_car, t.position(), engine::euler(t.local_euler_angles()));
    spawn_effect(air_strike_explosion, t.position(), engine::identity_rotation());
    finish_vehicle(game_object(), "humvee", GameManager::humvee_destroyed);
}

// Leaves the wreck but, unlike a fatal damage_is, spawns no air_strike_explosion.
void humvee_controller::explode() {
    if (is_destroyed) return;
    is_destroyed = true;
    auto& t = transform();
    spawn_effect(destroyed_car, t.position(), engine::euler(t.local_euler_angles()));
    finish_vehicle(game_object(), "humvee", GameManager::humvee_destroyed);
}

// The spawn index comes as "set_spawn_id" here, while flying vehicles take "my_spawn_id".
VARNOK_REGISTER(humvee_controller) {
    reg.field("weapon", &humvee_controller::weapon)
        .field("destroyed_car", &humvee_controller::destroyed_car)
        .field("air_strike_explosion", &humvee_controller::air_strike_explosion)
        .handler("set_spawn_id", &humvee_controller::set_spawn_id)
        .handler("damage_is", &humvee_controller::damage_is)
        .handler("explode", &humvee_controller::explode);
}

}  // namespace game
