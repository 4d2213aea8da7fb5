/*
 * Checks the global render settings, the fog factor, and the skies that are looked up by name
 * under the content directory. A scene parsed from inline JSON shows a component writing its
 * fields into the global settings as the scene loads. A sky that is absent or malformed comes back
 * as null with a log line, which a capture counts, so the capture has to exist before the lookup.
 * The settings and the content directory outlive a test, and whoever changes them puts them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky.h"

namespace engine {
namespace {

TEST(RenderSettings, a_scene_component_sets_the_global_settings_when_it_awakes) {
    // Starts from the defaults, so the values checked below come from the scene and not from an
    // earlier test.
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
    // The scene gives the fog colour three numbers, and the alpha left out becomes 1.
    EXPECT_EQ(s.fog_color, vec4(0.8f, 0.7f, 0.6f, 1.f));
    EXPECT_EQ(s.ambient_color, vec4(0.3f, 0.3f, 0.4f, 1.f));
    EXPECT_EQ(s.sky, "dusk");
    render_settings() = {};
}

TEST(RenderSettings, exponential_fog_thins_with_distance_and_is_off_by_default) {
    SceneRenderSettings s;
    // The factor is the share of a surface's own colour that is left, so 1 means no fog even at
    // 500 m.
    EXPECT_FLOAT_EQ(s.fog_factor(500.f), 1.f);
    s.fog = true;
    s.fog_density = 0.005f;
    EXPECT_FLOAT_EQ(s.fog_factor(0.f), 1.f);
    // 0.005 x 200 = 1, so exp(-1), about 0.37, is left.
    EXPECT_NEAR(s.fog_factor(200.f), std::exp(-1.f), 1e-6f);
    EXPECT_LT(s.fog_factor(400.f), s.fog_factor(200.f));
}

TEST(Sky, gradient_runs_from_bottom_through_horizon_to_top) {
    auto sky = get_sky("day");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->color_toward({0.f, 1.f, 0.f}), sky->top);
    // The direction need not have unit length: 5 ahead still reads as the horizon, and 2 down as
    // the bottom colour.
    EXPECT_EQ(sky->color_toward({0.f, 0.f, 5.f}), sky->horizon);
    EXPECT_EQ(sky->color_toward({0.f, -2.f, 0.f}), sky->bottom);
    // Half-way up, each channel lies between the horizon's and the top's.
    vec4 halfway = sky->color_toward({1.f, 1.f, 0.f});
    // The comparisons are strict, so the day sky's horizon and top must differ in red, green and
    // blue. Alpha is left out.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(halfway[i], std::min(sky->horizon[i], sky->top[i]));
        EXPECT_LT(halfway[i], std::max(sky->horizon[i], sky->top[i]));
    }
}

TEST(Sky, every_shipped_sky_loads_and_a_missing_one_is_reported_once) {
    for (const char* name : {"day", "dusk", "overcast", "night", "dawn"}) EXPECT_NE(get_sky(name), nullptr) << name;
    LogCapture log;
    EXPECT_EQ(get_sky("no_such_sky"), nullptr);
    // The second lookup fails again but adds no line, which keeps a sky asked for repeatedly from
    // flooding the log.
    EXPECT_EQ(get_sky("no_such_sky"), nullptr);
    EXPECT_EQ(log.count("no_such_sky"), 1);
    EXPECT_EQ(get_sky(""), nullptr);
}

// Each shipped sky lights its levels its own way: a sun, a ground ambient, an
// exposure, clouds; dawn and dusk low and warm, day high, night dim and blue.
TEST(Sky, the_shipped_skies_carry_their_light) {
    struct Case {
        const char* name;
        float min_elevation, max_elevation;
        bool warm;  // the sun redder than blue
    } cases[] = {{"dawn", 5.f, 20.f, true}, {"day", 30.f, 70.f, true}, {"dusk", 5.f, 20.f, true}, {"night", 20.f, 60.f, false}};
    for (const Case& c : cases) {
        auto sky = get_sky(c.name);
        ASSERT_NE(sky, nullptr) << c.name;
        EXPECT_TRUE(sky->has_sun) << c.name;
        EXPECT_TRUE(sky->has_ground_ambient) << c.name;
        EXPECT_GE(sky->sun_elevation, c.min_elevation) << c.name;
        EXPECT_LE(sky->sun_elevation, c.max_elevation) << c.name;
        // Compares two truth values, so the night row also demands that its sun's red does not
        // exceed its blue.
        EXPECT_EQ(sky->sun_color.r > sky->sun_color.b, c.warm) << c.name;
        EXPECT_GT(sky->cloud_cover, 0.f) << c.name;
        // The light falls downward.
        EXPECT_LT(sky->sun_direction().y, 0.f) << c.name;
    }
    EXPECT_LT(get_sky("night")->sun_intensity, get_sky("day")->sun_intensity);
    EXPECT_GT(get_sky("night")->exposure, get_sky("day")->exposure);
}

TEST(Sky, the_sun_direction_follows_elevation_and_azimuth) {
    SkyGradient s;
    // With the sun straight overhead the light points straight down, whatever the azimuth.
    s.sun_elevation = 90.f;
    EXPECT_NEAR(s.sun_direction().y, -1.f, 1e-6f);
    s.sun_elevation = 0.f;
    s.sun_azimuth = 90.f;  // the sun toward +X: its light travels toward -X
    vec3 d = s.sun_direction();
    EXPECT_NEAR(d.x, -1.f, 1e-6f);
    EXPECT_NEAR(d.z, 0.f, 1e-6f);
}

TEST(Sky, a_malformed_light_is_refused_with_one_line_naming_the_file) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("varnok_sky_" + std::to_string(::getpid()));
    fs::create_directories(dir / "skies");
    const char* gradient = R"("top": [0, 0, 1], "horizon": [1, 1, 1], "bottom": [0, 0, 0])";
    // The first two files are refused, one for an elevation of 120 and one for text where the
    // cover needs a number. The third is well formed but names no ground ambient, so that flag
    // must stay false.
    std::ofstream(dir / "skies" / "low.json") << "{" << gradient << R"(, "sun": {"elevation": 120}})";
    std::ofstream(dir / "skies" / "cloudy.json") << "{" << gradient << R"(, "clouds": {"cover": "lots"}})";
    std::ofstream(dir / "skies" / "fine.json") << "{" << gradient
                                                << R"(, "sun": {"elevation": 10, "azimuth": 30, "color": [1, 0.5, 0.2]},
                                                       "exposure": 2, "clouds": {"cover": 0.5}})";
    fs::path old = content_dir();
    set_content_dir(dir);
    {
        LogCapture log;
        EXPECT_EQ(get_sky("low"), nullptr);
        EXPECT_EQ(get_sky("cloudy"), nullptr);
        EXPECT_EQ(log.count("skies/low.json"), 1);
        EXPECT_EQ(log.count("elevation"), 1);
        EXPECT_EQ(log.count("skies/cloudy.json"), 1);
        auto fine = get_sky("fine");
        ASSERT_NE(fine, nullptr);
        EXPECT_TRUE(fine->has_sun);
        EXPECT_FLOAT_EQ(fine->sun_azimuth, 30.f);
        EXPECT_FLOAT_EQ(fine->sun_color.g, 0.5f);
        EXPECT_FLOAT_EQ(fine->exposure, 2.f);
        EXPECT_FLOAT_EQ(fine->cloud_cover, 0.5f);
        EXPECT_FALSE(fine->has_ground_ambient);
    }
    // The old directory is set again before the temporary one is deleted, so the global path does
    // not point at a folder that is gone.
    set_content_dir(old);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
