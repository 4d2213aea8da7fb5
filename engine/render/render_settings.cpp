/*
 * Holds one shared set of render settings and derives fog and shadow range from it. A
 * RenderSettings component overwrites that set when it awakes, so the last one to awake wins.
 */
#include "engine/render/render_settings.h"

#include <cmath>

namespace engine {

SceneRenderSettings& render_settings() {
    static SceneRenderSettings settings;
    return settings;
}

// The GL shaders use the same formulas (gl_renderer.cpp). Linear fog has no
// start and end distances here, so it reads the density as 1 / end.
float SceneRenderSettings::fog_factor(float distance) const {
    if (!fog) return 1.f;
    float d = std::max(distance, 0.f);
    switch (fog_mode) {
        // With density 0.01 half the surface shows at distance 50 and nothing from 100 on.
        case FogMode::linear: return glm::clamp(1.f - d * fog_density, 0.f, 1.f);
        case FogMode::exponential: return std::exp(-fog_density * d);
        case FogMode::exponential_squared: return std::exp(-(fog_density * d) * (fog_density * d));
    }
    return 1.f;
}

float SceneRenderSettings::shadow_reach(float field_of_view, float far_clip) const {
    float fov = glm::clamp(field_of_view, 0.01f, 179.f);
    // With 80 metres, a field of 60 degrees or wider reaches 80, 20 degrees 240, and 10 or
    // narrower 480, unless the far clip is nearer.
    return std::min(far_clip, shadow_distance * glm::clamp(60.f / fov, 1.f, 6.f));
}

// Copies once: changing the component later leaves the shared set as it was. A new setting needs
// its own line here.
void RenderSettings::awake() {
    auto& s = render_settings();
    s.fog = fog;
    s.fog_mode = fog_mode;
    s.fog_density = fog_density;
    s.fog_color = fog_color;
    s.ambient_color = ambient_color;
    s.sky = sky;
    s.shadows = shadows;
    s.shadow_distance = shadow_distance;
}

VARNOK_REGISTER(RenderSettings) {
    reg.field("fog", &RenderSettings::fog)
        .field("fog_mode", &RenderSettings::fog_mode)
        .field("fog_density", &RenderSettings::fog_density)
        .field("fog_color", &RenderSettings::fog_color)
        .field("ambient_color", &RenderSettings::ambient_color)
        .field("sky", &RenderSettings::sky)
        .field("shadows", &RenderSettings::shadows)
        .field("shadow_distance", &RenderSettings::shadow_distance, 1, 2000);
}

}  // namespace engine
