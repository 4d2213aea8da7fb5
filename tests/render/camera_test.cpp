/*
 * Pins down how Camera maps between pixels and world space, and how cameras are chosen and sorted.
 * Rays are compared with directions worked out by hand from the field of view, then projected back
 * to the pixel they came from, and the GL matrix is held to the same pixels. The selection tests
 * build a fresh World and change tags, enabled flags, active flags and depth, because
 * Camera::main() and Camera::drawing_order() take no world argument. The screen size lives in the
 * Input singleton, so the ray test that changes it also puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"

namespace engine {
namespace {

// The World creates the object, so callers keep a plain pointer that must not be used after their
// World goes out of scope. Creation order matters to the main camera and drawing order tests.
GameObject* make_camera(World& w, const char* name, const char* tag, float depth = 0.f) {
    GameObject* o = w.create_object(name);
    o->set_tag(tag);
    o->add_component<Camera>()->depth = depth;
    return o;
}

struct RayCase {
    // Pixels count from the lower left corner, so {0, 0} pairs with ndc {-1, -1}. For {200, 450}
    // on 800 x 600, x is 200 / 800 * 2 - 1 = -0.5 and y is 450 / 600 * 2 - 1 = 0.5.
    vec2 screen;
    float fov;
    vec2 pixel;
    vec2 ndc;  // where the pixel sits, -1..1
};

class ScreenRay : public ::testing::TestWithParam<RayCase> {};

// The direction of a pixel follows from the vertical field of view and the aspect ratio.
TEST_P(ScreenRay, points_through_the_pixel_for_any_screen_and_fov) {
    const RayCase& c = GetParam();
    World w;
    auto* cam = make_camera(w, "cam", "MainCamera")->get_component<Camera>();
    cam->field_of_view = c.fov;
    // Half the height of the view at distance 1. At 60 degrees it is tan(30) = 0.577, and on 1280
    // x 720 the right edge then lies at 0.577 * 1.778 = 1.026.
    float t = std::tan(glm::radians(c.fov) * 0.5f);
    vec3 expected = glm::normalize(vec3{c.ndc.x * t * c.screen.x / c.screen.y, c.ndc.y * t, 1.f});

    CameraRay ray = cam->screen_point_to_ray(c.pixel, c.screen);
    EXPECT_NEAR(ray.direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(ray.direction.y, expected.y, 1e-5f);
    EXPECT_NEAR(ray.direction.z, expected.z, 1e-5f);
    // The ray starts on the near plane.
    EXPECT_NEAR(ray.origin.z, cam->near_clip, 1e-5f);

    // The screen's own size is used when none is given.
    Input::instance().set_screen_size(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    CameraRay same = cam->screen_point_to_ray(c.pixel);
    EXPECT_NEAR(glm::distance(same.direction, ray.direction), 0.f, 1e-6f);
    // Viewport points run from 0 to 1 across the screen, so pixel {200, 450} of 800 x 600 goes in
    // as {0.25, 0.75}.
    CameraRay viewport = cam->viewport_point_to_ray(c.pixel / c.screen);
    EXPECT_NEAR(glm::distance(viewport.direction, ray.direction), 0.f, 1e-6f);

    // And a point along the ray maps back onto the pixel.
    vec3 back = cam->world_to_screen_point(ray.origin + ray.direction * 40.f, c.screen);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-2f);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-2f);
    // The returned z is depth along the view axis, not length along the ray. It exceeds 40 *
    // direction.z because the ray already starts one near clip distance ahead of the camera.
    EXPECT_GT(back.z, 40.f * ray.direction.z);
    // Input outlives this test, so the size goes back to 1280 x 720 before the next case runs.
    Input::instance().set_screen_size(1280, 720);
}

const RayCase kRayCases[] = {
    {{1280, 720}, 60, {640, 360}, {0, 0}},    {{1280, 720}, 60, {0, 0}, {-1, -1}},
    {{1280, 720}, 60, {1280, 720}, {1, 1}},   {{1280, 720}, 60, {1280, 0}, {1, -1}},
    {{1280, 720}, 60, {0, 720}, {-1, 1}},     {{800, 600}, 30, {400, 300}, {0, 0}},
    {{800, 600}, 30, {0, 0}, {-1, -1}},       {{800, 600}, 30, {800, 600}, {1, 1}},
    {{800, 600}, 30, {200, 450}, {-0.5f, 0.5f}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ScreenRay, ::testing::ValuesIn(kRayCases), [](const auto& info) {
    const RayCase& c = info.param;
    // Test names may hold only letters, digits and underscores, so the floats are cut to whole
    // numbers, as in 800x600_fov30_at_200_450. Two cases that differ only in a fraction would
    // clash.
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return n(c.screen.x) + "x" + n(c.screen.y) + "_fov" + n(c.fov) + "_at_" + n(c.pixel.x) + "_" + n(c.pixel.y);
});

TEST(Camera, ray_turns_and_moves_with_the_camera) {
    World w;
    auto* o = make_camera(w, "cam", "MainCamera");
    o->transform().set_position({5.f, 2.f, -3.f});
    // A positive turn about Y swings forward (+Z) toward +X.
    o->transform().set_rotation(euler(0.f, 90.f, 0.f));
    CameraRay ray = o->get_component<Camera>()->screen_point_to_ray({640, 360}, {1280, 720});
    EXPECT_NEAR(ray.direction.x, 1.f, 1e-5f);
    // The centre ray starts on the near plane, 0.3 ahead of the camera, and ahead is now +X.
    EXPECT_NEAR(ray.origin.x, 5.f + 0.3f, 1e-5f);
    EXPECT_NEAR(ray.origin.y, 2.f, 1e-5f);
    // The right edge of the screen now looks toward -Z.
    CameraRay right = o->get_component<Camera>()->screen_point_to_ray({1280, 360}, {1280, 720});
    // Since sin(30) is 0.5, this holds when the view reaches more than 30 degrees to the right of
    // its centre.
    EXPECT_LT(right.direction.z, -0.5f);
}

// The GL matrices and the engine's own projection must put a point on the same pixel;
// a wrong handedness conversion mirrors one of the axes.
TEST(Camera, gl_projection_agrees_with_world_to_screen_point) {
    World w;
    auto* o = make_camera(w, "cam", "MainCamera");
    o->transform().set_position({1.f, 2.f, 3.f});
    // Turning about all three axes keeps a swapped or mirrored axis from hiding behind symmetry.
    o->transform().set_rotation(euler(10.f, 35.f, 5.f));
    auto* cam = o->get_component<Camera>();
    cam->field_of_view = 45.f;
    const vec2 screen{1280, 720};
    mat4 vp = gl_view_projection(*cam, screen.x / screen.y);
    const vec3 points[] = {{3.f, 2.f, 10.f}, {-4.f, 5.f, 20.f}, {10.f, -1.f, 8.f}, {2.f, 2.f, 4.f}};
    for (const vec3& p : points) {
        vec3 expected = cam->world_to_screen_point(p, screen);
        // A point behind the near plane has no meaningful pixel or depth to compare, so the test
        // stops here if one slips in.
        ASSERT_GT(expected.z, cam->near_clip);
        vec4 clip = vp * vec4(p, 1.f);
        // Dividing by w gives -1..1, which is shifted to 0..1 and scaled to pixels, so 0 lands on
        // {640, 360}. Y needs no flip because both sides count upward.
        vec2 pixel = (vec2(clip) / clip.w + 1.f) * 0.5f * screen;
        EXPECT_NEAR(pixel.x, expected.x, 1e-2f);
        EXPECT_NEAR(pixel.y, expected.y, 1e-2f);
        // Depth grows with distance in front of the camera.
        EXPECT_GT(clip.z / clip.w, -1.f);
        EXPECT_LT(clip.z / clip.w, 1.f);
    }
}

TEST(Camera, main_is_the_enabled_camera_on_the_first_active_main_camera_object) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    make_camera(w, "untagged", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);

    auto* first = make_camera(w, "first", "MainCamera");
    auto* second = make_camera(w, "second", "MainCamera");
    EXPECT_EQ(Camera::main(), first->get_component<Camera>());

    first->get_component<Camera>()->set_enabled(false);
    EXPECT_EQ(Camera::main(), second->get_component<Camera>());

    // Enabling the component again leaves the object's active flag as the sole reason for skipping
    // it in the next check.
    first->get_component<Camera>()->set_enabled(true);
    first->set_active(false);
    EXPECT_EQ(Camera::main(), second->get_component<Camera>());

    second->set_active(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, draws_in_depth_order_then_creation_order) {
    World w;
    // The depths are created out of order, as 5, -1, 1, 1, 0, so creation order alone cannot pass.
    auto* kill_cam = make_camera(w, "kill", "Untagged", 5.f);
    auto* world_cam = make_camera(w, "world", "MainCamera", -1.f);
    auto* weapon_cam = make_camera(w, "weapon", "Untagged", 1.f);
    auto* weapon_cam2 = make_camera(w, "weapon2", "Untagged", 1.f);
    auto* off = make_camera(w, "off", "Untagged", 0.f);
    // At depth 0 this camera would take second place if disabled cameras were still listed.
    off->get_component<Camera>()->set_enabled(false);
    auto order = Camera::drawing_order();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], world_cam->get_component<Camera>());
    EXPECT_EQ(order[1], weapon_cam->get_component<Camera>());
    EXPECT_EQ(order[2], weapon_cam2->get_component<Camera>());
    EXPECT_EQ(order[3], kill_cam->get_component<Camera>());
}

TEST(Camera, culling_mask_selects_layers) {
    World w;
    auto* cam = make_camera(w, "cam", "MainCamera")->get_component<Camera>();
    EXPECT_TRUE(cam->draws_layer(0));
    EXPECT_TRUE(cam->draws_layer(31));
    // Only bit 8 is set, so layer 8 is drawn and layer 0, drawn under the default mask, drops out.
    cam->culling_mask = 1 << 8;
    EXPECT_TRUE(cam->draws_layer(8));
    EXPECT_FALSE(cam->draws_layer(0));
    // Layer 32 is one past the last index a 32-bit mask can hold, and the answer has to be false.
    EXPECT_FALSE(cam->draws_layer(32));
}

}  // namespace
}  // namespace engine
