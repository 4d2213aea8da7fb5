// The ground's look by slope and height, through the desktop program under Xvfb:
// scene terrain_test shows four patches of one TerrainRenderer look whose layers
// have plain colours, each where one layer must win.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "tests/desktop/desktop_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(TerrainLook, each_layer_shows_where_its_slope_or_height_says) {
    if (std::string why = desktop_test::missing_display(); !why.empty()) GTEST_SKIP() << why;
    fs::path dir = fs::temp_directory_path() / ("varnok_terrain_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    desktop_test::Shot shot = desktop_test::take_shot(dir, VARNOK_DESKTOP_PROGRAM, "terrain", "--scene terrain_test --frames 3");
    ASSERT_EQ(shot.exit_code, 0) << shot.output;
    ASSERT_NE(shot.picture, nullptr) << shot.output;

    World w;
    Input::instance().set_screen_size(shot.picture->width, shot.picture->height);
    std::string error;
    ASSERT_TRUE(w.load_scene("terrain_test", &error)) << error;
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Which channels the patch's pixel is made of: 1 red, 2 green, 4 blue.
    struct Case {
        const char* patch;
        int channels;
    };
    for (const Case& c : {Case{"Flat", 2}, Case{"Steep", 1}, Case{"Low", 4}, Case{"High", 3}}) {
        GameObject* o = w.find(c.patch);
        ASSERT_NE(o, nullptr) << c.patch;
        vec3 p = cam->world_to_screen_point(o->transform().position(),
                                            {shot.picture->width, shot.picture->height});
        vec4 px = shot.picture->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        int seen = (px.r > 0.3f ? 1 : 0) | (px.g > 0.3f ? 2 : 0) | (px.b > 0.3f ? 4 : 0);
        EXPECT_EQ(seen, c.channels) << c.patch << " pixel " << px.r << " " << px.g << " " << px.b;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace engine
