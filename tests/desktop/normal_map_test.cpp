// A normal map baked in glTF's convention (red along +u, green up the picture)
// shades as the shape it was baked from, through the import's mirror and the
// renderer's tangent frame from screen derivatives: a dome lit from the upper
// right is bright on its upper right and dark on its lower left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/texture.h"
#include "tests/desktop/desktop_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(NormalMap, a_baked_dome_is_lit_on_the_side_toward_the_sun) {
    if (std::string skip = desktop_test::missing_display(); !skip.empty()) GTEST_SKIP() << skip;
    const fs::path dir = fs::temp_directory_path() / ("varnok_normal_map_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto shot = desktop_test::take_shot(dir, VARNOK_DESKTOP_PROGRAM, "dome", "--scene normal_test --frames 5 --no-fxaa");
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_EQ(shot.exit_code, 0) << shot.output;
    ASSERT_NE(shot.picture, nullptr) << shot.output;
    // The dome, 0.35 m across a 1 m square 1.6 m away in a 50 degree view: about
    // 170 pixels in radius around the middle (origin bottom-left, y up).
    auto luma = [&](int dx, int dy) {
        vec4 c = shot.picture->pixel(640 + dx, 360 + dy);
        return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    };
    const struct {
        const char* side;
        int lit_x, lit_y, dark_x, dark_y;
    } cases[] = {{"right over left", 100, 0, -100, 0}, {"top over bottom", 0, 100, 0, -100},
                 {"upper right over lower left", 80, 80, -80, -80}};
    for (const auto& c : cases) EXPECT_GT(luma(c.lit_x, c.lit_y), luma(c.dark_x, c.dark_y) + 0.2f) << c.side;
    // The flat square around the dome, as lit as without a map.
    EXPECT_NEAR(luma(-210, 0), luma(210, 0), 0.02f);
}

}  // namespace
}  // namespace engine
