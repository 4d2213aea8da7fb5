// The GL ES 3.0 build of the renderer and window (VARNOK_GLES, what the phones
// run) under Xvfb with Mesa: it makes a real ES 3.0 context, draws a level, and
// its picture matches the desktop GL program's picture of the same frames.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/render/texture.h"
#include "tests/desktop/desktop_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using desktop_test::Shot;

class GlesLevel : public ::testing::Test {
protected:
    // Level 3 behind its start panel, offline so both pictures see the same frames.
    static Shot take(const fs::path& dir, const char* program, const char* tag,
                     const char* scene = "--scene 1 --level 3 --seed 7 --frames 40") {
        return desktop_test::take_shot(dir, program, tag, scene);
    }
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("varnok_gles_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        skip_ = desktop_test::missing_display();
        if (!skip_.empty()) return;
        es_ = take(dir_, VARNOK_GLES_PROGRAM, "es");
        gl_ = take(dir_, VARNOK_GL_PROGRAM, "gl");
        // Textured, skinned and lit by the sun, with particles.
        es_figure_ = take(dir_, VARNOK_GLES_PROGRAM, "es_figure", "--scene model_test --frames 30");
        gl_figure_ = take(dir_, VARNOK_GL_PROGRAM, "gl_figure", "--scene model_test --frames 30");
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        for (const Shot* s : {&es_, &gl_, &es_figure_, &gl_figure_}) {
            ASSERT_EQ(s->exit_code, 0) << s->output;
            ASSERT_NE(s->picture, nullptr) << s->output;
            ASSERT_EQ(s->picture->width, 1280);
            ASSERT_EQ(s->picture->height, 720);
        }
    }

    static inline fs::path dir_;
    static inline std::string skip_;
    static inline Shot es_, gl_, es_figure_, gl_figure_;

    // Same shaders behind another header, same frames: the share of sampled
    // pixels that differ by more than rounding and precision would make.
    static int differing(const Shot& a, const Shot& b, int& total) {
        int n = 0;
        total = 0;
        for (int y = 0; y < 720; y += 3)
            for (int x = 0; x < 1280; x += 3) {
                ++total;
                if (glm::length(vec3(a.picture->pixel(x, y)) - vec3(b.picture->pixel(x, y))) > 0.06f) ++n;
            }
        return n;
    }
};

// One test, so ctest starts the programs once per scene.
TEST_F(GlesLevel, draws_a_level_and_the_textured_figure_through_an_es3_context_as_desktop_gl_does) {
    EXPECT_NE(es_.output.find("gl: OpenGL ES 3."), std::string::npos) << es_.output;
    EXPECT_EQ(gl_.output.find("gl: OpenGL ES"), std::string::npos) << gl_.output;
    EXPECT_NE(es_.output.find("40 frames drawn at 1280 x 720"), std::string::npos) << es_.output;
    EXPECT_NE(es_.output.find(" 0 error lines"), std::string::npos) << es_.output;

    std::set<std::uint32_t> colours;
    for (int y = 0; y < 720; y += 5)
        for (int x = 0; x < 1280; x += 5) {
            vec4 c = es_.picture->pixel(x, y) * 255.f;
            colours.insert((static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) |
                           static_cast<std::uint32_t>(c.b));
        }
    EXPECT_GT(colours.size(), 200u);
    // Sky above, ground below, text and panels between: the picture has structure
    // in every band, not one colour per band.
    for (int band = 0; band < 4; ++band) {
        std::set<std::uint32_t> in_band;
        for (int y = band * 180; y < band * 180 + 180; y += 4)
            for (int x = 0; x < 1280; x += 4) {
                vec4 c = es_.picture->pixel(x, y) * 255.f;
                in_band.insert((static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) |
                               static_cast<std::uint32_t>(c.b));
            }
        EXPECT_GT(in_band.size(), 20u) << "band " << band;
    }

    // The pictures agree nearly everywhere.
    int total = 0, n = differing(es_, gl_, total);
    EXPECT_LT(n, total / 50) << n << " of " << total << " pixels differ";
    std::printf("%d of %d sampled pixels differ between GL ES and desktop GL\n", n, total);

    // The textured, skinned figure agrees too.
    EXPECT_NE(es_figure_.output.find(" 0 error lines"), std::string::npos) << es_figure_.output;
    n = differing(es_figure_, gl_figure_, total);
    EXPECT_LT(n, total / 50) << n << " of " << total << " figure pixels differ";
    // The visor glows orange under either GL: the emissive part is drawn.
    int orange = 0;
    for (int y = 0; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2) {
            vec4 c = es_figure_.picture->pixel(x, y);
            orange += c.r > 0.8f && c.g > 0.45f && c.g < 0.8f && c.b < 0.4f;
        }
    EXPECT_GT(orange, 20);
}

}  // namespace
}  // namespace engine
