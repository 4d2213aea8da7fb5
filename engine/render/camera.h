#pragma once
// Cameras: perspective views of the world, drawn in depth order (a higher depth
// draws later, over the lower ones). Math here stays in the engine's frame;
// only the GL renderer converts to OpenGL's.
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace engine {

enum class CameraClear { sky, color, depth, nothing };

template <>
struct EnumNames<CameraClear> {
    static constexpr const char* const kNames[] = {"sky", "color", "depth", "nothing"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

struct CameraRay {
    vec3 origin{0.f};
    vec3 direction{0.f, 0.f, 1.f};  // unit length
};

class Camera : public Component {
public:
    float field_of_view = 60.f;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000.f;
    float depth = 0.f;
    CameraClear clear = CameraClear::sky;
    vec4 background{0.19f, 0.3f, 0.47f, 1.f};
    int culling_mask = -1;       // layers drawn: bit n for layer n

    Camera();
    ~Camera() override;

    // The enabled camera on the first active object tagged "MainCamera"; null if none.
    static Camera* main();
    // Enabled cameras of active objects, in drawing order (depth, then creation).
    static std::vector<Camera*> drawing_order();

    // Pixels have their origin at the bottom-left; without a size, the screen's.
    CameraRay screen_point_to_ray(vec2 pixel) const;
    CameraRay screen_point_to_ray(vec2 pixel, vec2 screen) const;
    // Viewport points run from (0, 0) bottom-left to (1, 1) top-right.
    CameraRay viewport_point_to_ray(vec2 viewport) const;
    // (pixel x, pixel y, distance in front of the camera along its forward axis).
    vec3 world_to_screen_point(const vec3& world) const;
    vec3 world_to_screen_point(const vec3& world, vec2 screen) const;
    vec3 world_to_viewport_point(const vec3& world) const;

    // The screen's width over height (1 when the screen has no size yet).
    static float screen_aspect();
    static vec2 screen_size();
    bool draws_layer(int layer) const { return layer >= 0 && layer < 32 && (culling_mask >> layer) & 1; }
};

}  // namespace engine
