#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct Rig {
    World w;
    GameObject* cam = w.create_object("cam");
    CameraShake* shake = nullptr;
    const vec3 rest{1.f, 2.f, 3.f};

    Rig(float strength, float decay) {
        cam->set_tag("MainCamera");
        cam->add_component<Camera>();
        cam->transform().set_local_position(rest);
        shake = cam->add_component<CameraShake>();
        shake->strength = strength;
        shake->decay = decay;
        shake->set_enabled(false);
        w.step(kFrame);
    }
    float off() const { return glm::distance(cam->transform().local_position(), rest); }
};

// A landing rocket switches the shake on: the view moves by up to the strength, the
// offset shrinks by the decay, and at the end the camera is back and the shake off.
TEST(CameraShake, shakes_within_its_strength_then_rests_where_it_was) {
    Rig r(0.3f, 0.6f);  // half a second
    EXPECT_EQ(r.off(), 0.f);
    r.shake->set_enabled(true);
    float largest = 0.f;
    for (int i = 0; i < 20; ++i) {
        r.w.step(kFrame);
        largest = std::max(largest, r.off());
        EXPECT_LE(r.off(), 0.3f * 1.75f);  // each axis within the strength
    }
    EXPECT_GT(largest, 0.05f);
    for (int i = 0; i < 30; ++i) r.w.step(kFrame);
    EXPECT_FALSE(r.shake->enabled());
    EXPECT_NEAR(r.off(), 0.f, 1e-6f);
}

// A pause holds the shake where it is instead of running it out unseen; a second
// shake during the first starts again at full strength.
TEST(CameraShake, pause_holds_it_and_a_new_shake_restarts_it) {
    Rig r(0.2f, 0.4f);
    r.shake->shake();
    for (int i = 0; i < 30; ++i) r.w.step(kFrame);
    const float half = r.shake->current();
    EXPECT_NEAR(half, 0.2f - 0.4f * 30 * kFrame, 1e-3f);
    r.w.set_time_scale(0.f);
    for (int i = 0; i < 30; ++i) r.w.step(kFrame);
    EXPECT_FLOAT_EQ(r.shake->current(), half);
    r.w.set_time_scale(1.f);
    r.shake->shake();
    r.w.step(kFrame);
    EXPECT_GT(r.shake->current(), half);
    // Whatever else places the camera keeps its place: the shake only adds its offset.
    r.cam->transform().set_local_position(r.rest + vec3{0.f, 5.f, 0.f});
    for (int i = 0; i < 60; ++i) r.w.step(kFrame);
    EXPECT_FALSE(r.shake->enabled());
    EXPECT_NEAR(glm::distance(r.cam->transform().local_position(), r.rest + vec3{0.f, 5.f, 0.f}), 0.f, 1e-5f);
}

// With an angle the view turns too, as far as that at full strength and less as it
// decays; the turn is given back, and a turn the look makes meanwhile is kept.
TEST(CameraShake, turns_the_view_within_its_angle_and_gives_the_turn_back) {
    Rig r(0.2f, 0.4f);  // half a second
    r.shake->angle = 2.f;
    const quat rest = euler(10.f, 20.f, 0.f);
    r.cam->transform().set_local_rotation(rest);
    r.shake->shake();
    float largest = 0.f;
    for (int i = 0; i < 12; ++i) {
        r.w.step(kFrame);
        const float turned = angle_between(r.cam->transform().local_rotation(), rest);
        largest = std::max(largest, turned);
        EXPECT_LE(turned, 2.f * 1.42f);  // each of two axes within the angle
    }
    EXPECT_GT(largest, 0.5f);
    for (int i = 0; i < 30; ++i) r.w.step(kFrame);
    EXPECT_FALSE(r.shake->enabled());
    EXPECT_LT(angle_between(r.cam->transform().local_rotation(), rest), 1e-2f);

    const quat looked = euler(0.f, 45.f, 0.f);
    r.shake->shake();
    r.w.step(kFrame);
    r.cam->transform().set_local_rotation(looked);
    for (int i = 0; i < 40; ++i) r.w.step(kFrame);
    EXPECT_LT(angle_between(r.cam->transform().local_rotation(), looked), 1e-2f);
}

}  // namespace
}  // namespace engine
