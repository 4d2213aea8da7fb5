#pragma once
// Skies, and with them a level's light: content/skies/NAME.json
//   {"top": [r,g,b], "horizon": [r,g,b], "bottom": [r,g,b],      the dome's gradient
//    "sun": {"elevation": 35, "azimuth": 140, "color": [r,g,b],  the sun (degrees above the
//            "intensity": 1.2, "size": 2},                        horizon; azimuth from +Z toward +X)
//    "ground_ambient": [r,g,b],                                   ambient from below (the scene's
//                                                                 ambient colour is from above)
//    "exposure": 1,                                               before the filmic tone map
//    "clouds": {"cover": 0.4, "color": [r,g,b], "scale": 1, "speed": 1}}
// Everything but the gradient may be left out. The disc is drawn where the sun
// is: the scene's directional light when it has one (its direction and colour
// light the scene), else the sky's own sun, which then lights it.
#include <memory>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

struct SkyGradient {
    vec4 top{0.25f, 0.45f, 0.8f, 1.f};
    vec4 horizon{0.75f, 0.82f, 0.9f, 1.f};
    vec4 bottom{0.35f, 0.33f, 0.3f, 1.f};
    bool has_sun = false;
    float sun_elevation = 45.f, sun_azimuth = 0.f;  // degrees
    vec4 sun_color{1.f, 0.96f, 0.84f, 1.f};
    float sun_intensity = 1.f;
    float sun_size = 2.f;  // the disc's angular radius, degrees
    bool has_ground_ambient = false;
    vec4 ground_ambient{0.2f, 0.2f, 0.2f, 1.f};
    float exposure = 1.f;
    float cloud_cover = 0.f;  // 0 clear to 1 covered
    vec4 cloud_color{1.f};
    float cloud_scale = 1.f, cloud_speed = 1.f;

    // The direction the sunlight travels (from the sun toward the ground).
    vec3 sun_direction() const;

    // The colour seen along a direction (any length) of the engine's frame.
    vec4 color_toward(const vec3& direction) const;
};

// Cached; null with one log line when the sky is missing or malformed, and for "".
std::shared_ptr<const SkyGradient> get_sky(std::string_view name);

}  // namespace engine
