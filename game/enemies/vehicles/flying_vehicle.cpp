/*
 * Carries the state that aircraft share, from fly-in to destruction. A derived class calls
 * begin_flight from start, after the spawn index has arrived, and fly from each update.
 */
#include "game/enemies/vehicles/flying_vehicle.h"

#include "game/enemies/vehicles/vehicle_common.h"

namespace game {

// The counter is kept by address, so it must outlive the vehicle.
flying_vehicle::flying_vehicle(const char* kind, int health, int speed_, int& destroyed_counter)
    : kind_(kind), health_(health), destroyed_counter_(&destroyed_counter) {
    total_health = health;
    speed = speed_;
}

void flying_vehicle::begin_flight(std::string_view dest_tag) {
    if (auto dest = paired_point(dest_tag, my_pos_id)) temp_target = *dest;
    else temp_target = transform().position();
    total_health = health_;
    flying = true;
}

bool flying_vehicle::fly() {
    if (!flying) return false;
    // Set during the flight, so that once fly returns false the derived update knows a turn is
    // due. The arrival frame still returns true, and the turn starts one frame later.
    need_rotation = true;
    if (fly_in_step(transform(), temp_target, static_cast<float>(speed), counter)) flying = false;
    return true;
}

void flying_vehicle::spawn_wreck(const engine::vec3& at) {
    spawn_effect(air_strike_explosion, at, engine::identity_rotation());
}

void flying_vehicle::damage_is(int amount) {
    if (!take_vehicle_damage(total_health, is_destroyed, amount)) return;
    spawn_wreck(transform().position());
    finish_vehicle(game_object(), kind_, *destroyed_counter_);
}

void flying_vehicle::explode() {
    if (is_destroyed) return;
    // Set before the wreck appears, so a second call returns above and the loss is finished only
    // once.
    is_destroyed = true;
    // A seeker's hit destroys the aircraft as heavy damage does: wreck, blast and sound.
    spawn_wreck(transform().position());
    finish_vehicle(game_object(), kind_, *destroyed_counter_);
}

}  // namespace game
