/*
 * Turns a hit into an effect and a sound in two steps: surface_at() settles on a surface name,
 * then strike() uses that name's place in surfaces as the index into effects and sounds. A name
 * that is not listed shows nothing, and a short list or empty entry only drops its own part.
 */
#include "game/player/bullet_impact.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/player/impact_surface.h"

namespace game {

std::string bullet_impact::surface_at(const engine::GameObject& struck, const engine::vec3& point) const {
    const impact_surface* own = impact_surface::of(struck);
    // The struck object's own surface wins, then the first listed one. With no surfaces listed,
    // strike() finds no match and returns.
    std::string surface = own ? own->surface : surfaces.empty() ? std::string() : surfaces.front();
    // Bodies and vehicles are struck where they stand; the land splashes under water.
    float height = 0.f;
    if (surface != "flesh" && surface != "metal" && impact_surface::water_over(point, height)) surface = "water";
    return surface;
}

void bullet_impact::strike(const engine::GameObject& struck, engine::vec3 point, engine::vec3 normal) {
    const std::string surface = surface_at(struck, point);
    const auto it = std::find(surfaces.begin(), surfaces.end(), surface);
    if (it == surfaces.end()) return;
    const auto i = static_cast<std::size_t>(it - surfaces.begin());
    float height = 0.f;
    // Water is looked up again because surface_at() does not hand back the height. A round landing
    // at y = -2 under water at y = 0 splashes at y = 0, facing up.
    if (surface == "water" && impact_surface::water_over(point, height)) {
        point.y = height;
        normal = {0.f, 1.f, 0.f};
    }
    // A normal of almost no length cannot be normalised, so the effect faces straight up instead.
    if (glm::dot(normal, normal) < 1e-6f) normal = {0.f, 1.f, 0.f};
    if (i < effects.size() && effects[i])
        engine::world().instantiate(effects[i], point, engine::look_rotation(glm::normalize(normal)));
    if (i < sounds.size() && sounds[i]) engine::play_clip_at_point(sounds[i], point, volume);
}

VARNOK_REGISTER(bullet_impact) {
    reg.field("surfaces", &bullet_impact::surfaces)
        .field("effects", &bullet_impact::effects)
        .field("sounds", &bullet_impact::sounds)
        .field("volume", &bullet_impact::volume);
}

}  // namespace game
