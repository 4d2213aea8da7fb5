#pragma once
// Gradient skies: content/skies/NAME.json {"top": [r,g,b], "horizon": [r,g,b],
// "bottom": [r,g,b]}, blended by the height of the view direction.
#include <memory>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

struct SkyGradient {
    vec4 top{0.25f, 0.45f, 0.8f, 1.f};
    vec4 horizon{0.75f, 0.82f, 0.9f, 1.f};
    vec4 bottom{0.35f, 0.33f, 0.3f, 1.f};

    // The colour seen along a direction (any length) of the engine's frame.
    vec4 color_toward(const vec3& direction) const;
};

// Cached; null with one log line when the sky is missing or malformed, and for "".
std::shared_ptr<const SkyGradient> get_sky(std::string_view name);

}  // namespace engine
