#pragma once
// Quality levels for weaker phones, chosen by the "render_quality" setting:
// the sun's shadow map size, the share of each emitter's particles and whether
// the last pass smooths edges (FXAA).
#include <optional>
#include <string_view>

namespace engine {

struct RenderQuality {
    int shadow_size = 2048;       // texels a side; 0: no shadows
    float particle_budget = 1.f;  // share of each emitter's max_particles
    bool fxaa = true;
};

// "low", "medium" or "high"; nullopt for any other name.
std::optional<RenderQuality> render_quality(std::string_view name);

}  // namespace engine
