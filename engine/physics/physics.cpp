/*
 * Keeps the program-wide layer matrix and gravity that PhysicsScene reads. A layer change raises a
 * counter, which the scene compares on each full sync to clean out the contacts of pairs whose
 * rules may have changed. Gravity needs no counter, since the scene compares it with the value
 * each body last got.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_scene.h"

namespace engine {

// Needs a filled hit: game_object is null in a default-made one.
Transform& RaycastHit::transform() const { return game_object->transform(); }

namespace detail {
namespace {
// Row i: bit j set when layers i and j collide.
std::array<std::uint32_t, 32> g_collide = [] {
    std::array<std::uint32_t, 32> all;
    all.fill(0xffffffffu);
    return all;
}();
std::uint64_t g_rules_version = 0;
vec3 g_gravity{0.f, -9.81f, 0.f};
}  // namespace

std::uint64_t layer_rules_version() { return g_rules_version; }
}  // namespace detail

namespace physics {

namespace {

bool finite(const vec3& v) { return std::isfinite(v.x + v.y + v.z); }
bool valid_layer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

void ignore_layer_collision(int layer_a, int layer_b, bool ignore) {
    if (!valid_layer(layer_a) || !valid_layer(layer_b)) {
        log_error("ignore_layer_collision: layers are 0 to 31, not " + std::to_string(layer_a) + " and " +
                  std::to_string(layer_b));
        return;
    }
    // Both rows are written because layers_collide reads only the first layer's: ignoring 2 and 5
    // clears bit 5 of row 2 and bit 2 of row 5.
    auto set = [ignore](int row, int bit) {
        std::uint32_t m = 1u << bit;
        auto& r = detail::g_collide[static_cast<std::size_t>(row)];
        r = ignore ? r & ~m : r | m;
    };
    set(layer_a, layer_b);
    set(layer_b, layer_a);
    ++detail::g_rules_version;
}

bool get_ignore_layer_collision(int layer_a, int layer_b) { return !layers_collide(layer_a, layer_b); }

bool layers_collide(int layer_a, int layer_b) {
    // Out-of-range layers count as colliding, which also keeps the shift below 32.
    if (!valid_layer(layer_a) || !valid_layer(layer_b)) return true;
    return (detail::g_collide[static_cast<std::size_t>(layer_a)] >> layer_b & 1u) != 0;
}

vec3 gravity() { return detail::g_gravity; }

void set_gravity(const vec3& g) {
    if (!finite(g)) {
        log_error("set_gravity: gravity must be finite");
        return;
    }
    detail::g_gravity = g;
}

}  // namespace physics
}  // namespace engine
