/*
 * Gives each soldier in the world its own hint marker when custom_start() is called on level 3 or
 * below. A marker is placed on the line from camera to soldier, then told its soldier by the
 * get_enemy_obj message. Both methods are registered as handlers, and stop_help() switches the
 * whole object off.
 */
#include "game/session/tut_manager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/session/game_manager.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr int kLastHelpedLevel = 3;
// Markers set off this far out toward their soldiers: one made at the camera itself
// filled the whole view until it had flown clear.
constexpr float kStartAhead = 12.f;
}

void tut_manager::custom_start() {
    if (auto* cam = engine::Camera::main()) main_camera_obj = &cam->game_object();
    else main_camera_obj = engine::find_with_tag(tags::MainCamera);
    if (GameManager::level_no > kLastHelpedLevel || !enemy_hint_obj) return;
    engine::vec3 from = main_camera_obj ? main_camera_obj->transform().position() : engine::vec3{0.f};
    for (auto* soldier : engine::world().find_all_with_tag(tags::enemy_soldier)) {
        const engine::vec3 to = soldier->transform().position() - from;
        const float distance = glm::length(to);
        // Never starts past the soldier: at distance 48 the factor is 12/48 = 0.25, at distance 5
        // it is 5/5 = 1. The threshold avoids dividing by zero.
        const engine::vec3 start = distance > 1e-4f ? from + to * (std::min(kStartAhead, distance) / distance) : from;
        auto* marker = engine::world().instantiate(enemy_hint_obj, start, engine::identity_rotation());
        if (marker) marker->send_message(msg::get_enemy_obj, engine::Value(soldier));
    }
}

void tut_manager::stop_help() {
    should_show_help = false;
    game_object().set_active(false);
}

VARNOK_REGISTER(tut_manager) {
    reg.field("enemy_hint_obj", &tut_manager::enemy_hint_obj)
        .field("should_show_help", &tut_manager::should_show_help)
        .handler("custom_start", &tut_manager::custom_start)
        .handler("stop_help", &tut_manager::stop_help);
}

}  // namespace game
