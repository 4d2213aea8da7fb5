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

using desktop_test::kServer;
using desktop_test::read_text;
using desktop_test::shell;

struct Shot {
    int exit_code = -1;
    std::string output;
    std::shared_ptr<TextureData> picture;
};

class GlesLevel : public ::testing::Test {
protected:
    static Shot take(const fs::path& dir, const char* program, const char* tag) {
        Shot s;
        fs::path png = dir / (std::string(tag) + ".png"), out = dir / (std::string(tag) + ".txt");
        // Level 3 behind its start panel, offline so both pictures see the same frames.
        std::string command = std::string(kServer) + "env LIBGL_ALWAYS_SOFTWARE=1 " +
                              program + " --scene 1 --level 3 --seed 7 --frames 40 --set network_reachable=false" +
                              " --screenshot " + png.string() + " --profile " + (dir / tag / "profile.db").string() +
                              " > " + out.string() + " 2>&1";
        s.exit_code = shell(command);
        s.output = read_text(out);
        std::string error;
        s.picture = load_picture_file(png, error);
        return s;
    }
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("varnok_gles_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        if (shell("command -v xvfb-run > /dev/null 2>&1") != 0) {
            skip_ = "xvfb-run is not installed";
            return;
        }
        es_ = take(dir_, VARNOK_GLES_PROGRAM, "es");
        gl_ = take(dir_, VARNOK_GL_PROGRAM, "gl");
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        for (const Shot* s : {&es_, &gl_}) {
            ASSERT_EQ(s->exit_code, 0) << s->output;
            ASSERT_NE(s->picture, nullptr) << s->output;
            ASSERT_EQ(s->picture->width, 1280);
            ASSERT_EQ(s->picture->height, 720);
        }
    }

    static inline fs::path dir_;
    static inline std::string skip_;
    static inline Shot es_, gl_;
};

// One test, so ctest starts the two programs once.
TEST_F(GlesLevel, draws_a_level_through_an_es3_context_as_desktop_gl_does) {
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

    // Same shaders behind another header, same frames: the pictures agree
    // nearly everywhere (rounding and precision differ a little).
    int differing = 0, total = 0;
    for (int y = 0; y < 720; y += 3)
        for (int x = 0; x < 1280; x += 3) {
            vec4 a = es_.picture->pixel(x, y), b = gl_.picture->pixel(x, y);
            ++total;
            if (glm::length(vec3(a) - vec3(b)) > 0.06f) ++differing;
        }
    EXPECT_LT(differing, total / 50) << differing << " of " << total << " pixels differ";
    std::printf("%d of %d sampled pixels differ between GL ES and desktop GL\n", differing, total);
}

}  // namespace
}  // namespace engine
