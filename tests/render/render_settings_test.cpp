/*
 * Checks the scene-wide look: settings that a RenderSettings component copies into the global
 * render_settings() on load, the fog formula, and sky gradients looked up by name. The fog test
 * uses its own SceneRenderSettings and leaves the global alone. The scene test resets the global
 * before and after itself, since it is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky.h"

namespace engine {
namespace {

TEST(RenderSettings, a_scene_component_sets_the_global_settings_when_it_awakes) {
    // Values left over from earlier code could otherwise satisfy the checks below without the
    // component doing anything.
    render_settings() = {};
    World w;
    std::string error;
    auto desc = Assets::instance().parse_scene_text("fixture", R"({"objects": [{"name": "settings", "components": [
        {"type": "RenderSettings", "fog": true, "fog_mode": "exponential", "fog_density": 0.004,
         "fog_color": [0.8, 0.7, 0.6], "ambient_color": [0.3, 0.3, 0.4, 1], "sky": "dusk"}]}]})", error);
    ASSERT_TRUE(desc) << error;
    ASSERT_TRUE(w.load_scene_desc(*desc, &error)) << error;
    const auto& s = render_settings();
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fog_mode, FogMode::exponential);
    EXPECT_FLOAT_EQ(s.fog_density, 0.004f);
    // The scene gives three numbers for this colour, and the missing alpha becomes 1.
    EXPECT_EQ(s.fog_color, vec4(0.8f, 0.7f, 0.6f, 1.f));
    EXPECT_EQ(s.ambient_color, vec4(0.3f, 0.3f, 0.4f, 1.f));
    EXPECT_EQ(s.sky, "dusk");
    render_settings() = {};
}

TEST(RenderSettings, exponential_fog_thins_with_distance_and_is_off_by_default) {
    SceneRenderSettings s;
    // A factor of 1 means no fog at all, even at 500.
    EXPECT_FLOAT_EQ(s.fog_factor(500.f), 1.f);
    s.fog = true;
    s.fog_density = 0.005f;
    EXPECT_FLOAT_EQ(s.fog_factor(0.f), 1.f);
    // The factor is exp(-density * distance), and 0.005 * 200 = 1 gives about 0.368.
    EXPECT_NEAR(s.fog_factor(200.f), std::exp(-1.f), 1e-6f);
    EXPECT_LT(s.fog_factor(400.f), s.fog_factor(200.f));
}

TEST(Sky, gradient_runs_from_bottom_through_horizon_to_top) {
    auto sky = get_sky("day");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->color_toward({0.f, 1.f, 0.f}), sky->top);
    // Directions need not have unit length: this one is 5 long but level, so it gives the exact
    // horizon colour.
    EXPECT_EQ(sky->color_toward({0.f, 0.f, 5.f}), sky->horizon);
    EXPECT_EQ(sky->color_toward({0.f, -2.f, 0.f}), sky->bottom);
    // Half-way up, each channel lies between the horizon's and the top's.
    vec4 halfway = sky->color_toward({1.f, 1.f, 0.f});
    // Alpha is left out. The strict comparisons need the top and horizon of this sky to differ in
    // red, green and blue.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(halfway[i], std::min(sky->horizon[i], sky->top[i]));
        EXPECT_LT(halfway[i], std::max(sky->horizon[i], sky->top[i]));
    }
}

TEST(Sky, every_shipped_sky_loads_and_a_missing_one_is_reported_once) {
    for (const char* name : {"day", "dusk", "overcast", "night"}) EXPECT_NE(get_sky(name), nullptr) << name;
    LogCapture log;
    EXPECT_EQ(get_sky("no_such_sky"), nullptr);
    EXPECT_EQ(get_sky("no_such_sky"), nullptr);
    // Both lookups return null, but the miss is remembered and logged once.
    EXPECT_EQ(log.count("no_such_sky"), 1);
    EXPECT_EQ(get_sky(""), nullptr);
}

}  // namespace
}  // namespace engine
