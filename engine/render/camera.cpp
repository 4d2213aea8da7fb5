/*
 * Keeps a list of the living cameras and converts points between screen and world through them.
 * Constructor and destructor maintain the list; drawing_order filters and sorts it afresh on each
 * call. The conversions share one perspective model: the tangent of half the vertical view angle
 * scales y, and the aspect ratio widens x, so rays and projections of the same pixel agree.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

namespace {
// The pointers are not owned. A static inside the function is built on first use, so even a camera
// constructed during static start-up finds the list ready.
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> all;
    return all;
}

// The clamp keeps the tangent finite and above zero, since world_to_screen_point divides by it; 60
// degrees gives about 0.577.
float tan_half_fov(const Camera& c) { return portable::tan(glm::radians(glm::clamp(c.field_of_view, 0.01f, 179.f)) * 0.5f); }
}  // namespace

Camera::Camera() { cameras().push_back(this); }

Camera::~Camera() { std::erase(cameras(), this); }

Camera* Camera::main() {
    if (!World::exists()) return nullptr;
    // Asked by many components every frame, so it walks the lists in place.
    Camera* found = nullptr;
    World::current().find_with_tag_if("MainCamera", [&](const GameObject& o) {
        // Each call overwrites `found`, so a tagged object without an enabled camera leaves it
        // null.
        found = o.find_component<Camera>([](const Camera& c) { return c.enabled(); });
        return found != nullptr;
    });
    return found;
}

std::vector<Camera*> Camera::drawing_order() {
    std::vector<Camera*> out;
    for (auto* c : cameras())
        if (c->awoken() && c->is_active_and_enabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });
    return out;
}

vec2 Camera::screen_size() {
    auto& in = Input::instance();
    return {static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height())};
}

float Camera::screen_aspect() {
    vec2 s = screen_size();
    return s.x > 0.f && s.y > 0.f ? s.x / s.y : 1.f;
}

CameraRay Camera::screen_point_to_ray(vec2 pixel) const { return screen_point_to_ray(pixel, screen_size()); }

CameraRay Camera::screen_point_to_ray(vec2 pixel, vec2 screen) const {
    if (screen.x <= 0.f || screen.y <= 0.f) screen = {1.f, 1.f};
    vec2 ndc = pixel / screen * 2.f - 1.f;
    float t = tan_half_fov(*this);
    // With 60 degrees on 800 x 600, pixel (800, 300) has ndc (1, 0), so x is 0.577 * 1.333, about
    // 0.770.
    vec3 local{ndc.x * t * (screen.x / screen.y), ndc.y * t, 1.f};
    quat r = transform().rotation();
    CameraRay ray;
    // z is still 1 here, so scaling by near_clip puts the origin on the near plane; normalising
    // first would put it on a sphere.
    ray.origin = transform().position() + r * (local * near_clip);
    ray.direction = glm::normalize(r * local);
    return ray;
}

CameraRay Camera::viewport_point_to_ray(vec2 viewport) const {
    vec2 s = screen_size();
    if (s.x <= 0.f || s.y <= 0.f) s = {1.f, 1.f};
    return screen_point_to_ray(viewport * s, s);
}

vec3 Camera::world_to_screen_point(const vec3& world) const { return world_to_screen_point(world, screen_size()); }

vec3 Camera::world_to_screen_point(const vec3& world, vec2 screen) const {
    if (screen.x <= 0.f || screen.y <= 0.f) screen = {1.f, 1.f};
    vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float t = tan_half_fov(*this);
    // Points behind the camera mirror through it, as a projection does.
    float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    vec2 ndc{local.x / (z * t * (screen.x / screen.y)), local.y / (z * t)};
    vec2 pixel = (ndc + 1.f) * 0.5f * screen;
    // The third value is the unadjusted depth, so a negative one tells the caller that the point
    // lies behind.
    return {pixel.x, pixel.y, local.z};
}

vec3 Camera::world_to_viewport_point(const vec3& world) const {
    vec2 s = screen_size();
    if (s.x <= 0.f || s.y <= 0.f) s = {1.f, 1.f};
    vec3 p = world_to_screen_point(world, s);
    return {p.x / s.x, p.y / s.y, p.z};
}

VARNOK_REGISTER(Camera) {
    reg.field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("depth", &Camera::depth)
        .field("clear", &Camera::clear)
        .field("background", &Camera::background)
        .field("culling_mask", &Camera::culling_mask);
}

}  // namespace engine
