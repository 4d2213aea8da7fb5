#pragma once
// What the three vehicle kinds share: finding their paired destination, the
// fixed-weight turn, the fly-in step of the aircraft, and the destruction rule.
#include <optional>
#include <string_view>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

// Point `index` of the point set tagged `tag`; a random point of the set when the
// index is -1 or not below its count. Empty (with a log line) without the set or points.
std::optional<engine::vec3> paired_point(std::string_view tag, int index);

// Sets the rotation to the spherical interpolation, with weight f, from the current
// rotation to the one looking at `target`.
void turn_toward(engine::Transform& t, const engine::vec3& target, float f);

// The object tagged "Player"'s position, if there is one.
std::optional<engine::vec3> player_position();

// One frame of an aircraft flying in: turns toward `target` with weight 0.03, moves
// forward by speed x frame time and counts the frame; true once it is done flying
// (seven frames flown and within 2 units).
bool fly_in_step(engine::Transform& t, const engine::vec3& target, float speed, int& counter);

// The health rule of every vehicle: `amount` comes off; true when the vehicle has
// just been destroyed by it (below 0; 0 itself survives). Nothing once destroyed.
bool take_vehicle_damage(int& total_health, bool& is_destroyed, int amount);

// Spawns `effect` (when set) at `position` with `rotation`.
void spawn_effect(const engine::TemplateRef& effect, const engine::vec3& position, const engine::quat& rotation);

// Counts the destruction, reports it to the event log and removes the vehicle.
void finish_vehicle(engine::GameObject& vehicle, std::string_view kind, int& counter);

}  // namespace game
