/*
 * Stateless helpers that the vehicle components call with their own transforms and counters. The
 * health, destroyed flag and frame count stay with the caller and are changed through references,
 * so each vehicle must pass the same variables on every call. Lookups that can fail return an
 * empty optional for the caller to test.
 */
#include "game/enemies/vehicles/vehicle_common.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/enemies/positions/class_of_trans.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kFlyInTurn = 0.03f;
constexpr int kFramesBeforeArrival = 7;
constexpr float kFlyInArrivalDistance = 2.f;
}  // namespace

std::optional<engine::vec3> paired_point(std::string_view tag, int index) {
    auto* set = point_set_tagged(tag);
    const int count = set ? set->count() : 0;
    if (count == 0) {
        engine::log("vehicle: no points tagged " + std::string(tag));
        return std::nullopt;
    }
    // With 4 points, indices 0 to 3 are kept; -1 or 4 is replaced by a random one of those four.
    if (index < 0 || index >= count) index = engine::random::range(0, count);
    auto point = set->trasn[static_cast<std::size_t>(index)];
    if (!point) {
        engine::log("vehicle: point " + std::to_string(index) + " of " + std::string(tag) + " is missing");
        return std::nullopt;
    }
    return point->transform().position();
}

void turn_toward(engine::Transform& t, const engine::vec3& target, float f) {
    const engine::vec3 to = target - t.position();
    // A target at the vehicle's own position gives no direction to look along, so the rotation
    // stays as it is.
    if (glm::dot(to, to) < 1e-12f) return;
    t.set_rotation(engine::slerp(t.rotation(), engine::look_rotation(to), f));
}

std::optional<engine::vec3> player_position() {
    auto* player = engine::find_with_tag(tags::Player);
    if (!player) return std::nullopt;
    return player->transform().position();
}

bool fly_in_step(engine::Transform& t, const engine::vec3& target, float speed, int& counter) {
    turn_toward(t, target, kFlyInTurn);
    // Moves along the facing just turned, not straight at the target, so the path bends toward it.
    t.set_position(t.position() + t.forward() * (speed * engine::time().delta_time));
    counter += 1;
    return counter >= kFramesBeforeArrival && glm::distance(t.position(), target) < kFlyInArrivalDistance;
}

bool take_vehicle_damage(int& total_health, bool& is_destroyed, int amount) {
    if (is_destroyed) return false;
    total_health -= amount;
    // From 10 health, a hit of 10 leaves 0 and the vehicle lives; a further hit of 1 destroys it.
    if (total_health >= 0) return false;
    is_destroyed = true;
    return true;
}

void spawn_effect(const engine::TemplateRef& effect, const engine::vec3& position, const engine::quat& rotation) {
    if (effect) engine::world().instantiate(effect, position, rotation);
}

void finish_vehicle(engine::GameObject& vehicle, std::string_view kind, int& counter) {
    // Counted before the event is emitted, so the reported count includes this vehicle.
    counter += 1;
    engine::world().emit_with("vehicle_destroyed", [&]() -> nlohmann::json {
        return {{"vehicle", std::string(kind)}, {"count", counter}};
    });
    engine::destroy(&vehicle);
}

}  // namespace game
