/*
 * Flies a drone in, turns it to the player, then starts its weapon and passes control to
 * drone_moving. The base class's fly and need_rotation order these stages, and update runs the
 * turn only once the flight is over.
 */
#include "game/enemies/vehicles/drone_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/enemies/vehicles/drone_moving.h"
#include "game/enemies/vehicles/vehicle_common.h"
#include "game/session/game_manager.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr int kDroneHealth = 700;
constexpr int kDroneSpeed = 8;
// Applied per frame, not per second.
constexpr float kDroneTurnToPlayer = 0.06f;
constexpr float kFacingDot = 0.1f;
}  // namespace

drone_controller::drone_controller() : flying_vehicle("drone", kDroneHealth, kDroneSpeed, GameManager::drone_destroyed) {}

void drone_controller::start() { begin_flight("drone_dest_first_pos"); }

void drone_controller::update() {
    if (fly() || !need_rotation) return;
    auto p = player_position();
    // need_rotation stays set, so the turn is tried again next frame.
    if (!p) return;
    player = *p;
    auto& t = transform();
    turn_toward(t, player, kDroneTurnToPlayer);
    const engine::vec3 to = player - t.position();
    // A dot product above 0.1 means within about 84 degrees of the player; look_at then covers the
    // rest at once. The length test keeps normalize from dividing by zero.
    if (glm::dot(to, to) < 1e-12f || glm::dot(t.forward(), glm::normalize(to)) <= kFacingDot) return;
    t.look_at(player);
    need_rotation = false;
    if (!weapon) return;  // stays here, unarmed, under this controller
    weapon->send_message(msg::start_firing);
    if (auto* patrol = get_component<drone_moving>()) patrol->set_enabled(true);
    set_enabled(false);
}

VARNOK_REGISTER(drone_controller) { flying_vehicle::describe(reg); }

}  // namespace game
