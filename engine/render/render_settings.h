#pragma once
// The scene's render settings: fog, ambient light and sky. Game code changes
// render_settings() directly; a RenderSettings component in a scene sets them
// when it awakes.
#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace engine {

enum class FogMode { linear, exponential, exponential_squared };

template <>
struct EnumNames<FogMode> {
    static constexpr const char* const kNames[] = {"linear", "exponential", "exponential_squared"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

struct SceneRenderSettings {
    bool fog = false;
    FogMode fog_mode = FogMode::exponential;
    float fog_density = 0.01f;
    vec4 fog_color{0.5f, 0.5f, 0.5f, 1.f};
    vec4 ambient_color{0.2f, 0.2f, 0.2f, 1.f};
    std::string sky;  // content/skies/NAME.json; "" = each camera's clear colour
    bool shadows = true;           // the sun casts shadows (when the quality setting allows)
    float shadow_distance = 80.f;  // metres of the view the sun's map covers

    // How much of a surface at `distance` still shows through the fog (1 = all).
    float fog_factor(float distance) const;
    // How far the sun's map reaches along a view of this field (degrees) and far
    // clip: a zoomed view sees farther in a narrower cone, so its slice reaches
    // out as far as it narrows (up to six times), and fits as tightly.
    float shadow_reach(float field_of_view, float far_clip) const;
};

SceneRenderSettings& render_settings();

// Scene data for render_settings(); applied in awake.
class RenderSettings : public Component {
public:
    bool fog = false;
    FogMode fog_mode = FogMode::exponential;
    float fog_density = 0.01f;
    vec4 fog_color{0.5f, 0.5f, 0.5f, 1.f};
    vec4 ambient_color{0.2f, 0.2f, 0.2f, 1.f};
    std::string sky;
    bool shadows = true;
    float shadow_distance = 80.f;

    void awake() override;
};

}  // namespace engine
