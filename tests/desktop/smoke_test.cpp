// Runs the desktop program under Xvfb with software GL on the smoke scene and
// checks its screenshot: the lit, fogged world where the camera puts it, and the
// canvas widgets where their layout puts them.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <unistd.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "tests/desktop/desktop_support.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sky.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using desktop_test::kServer;
using desktop_test::read_text;
using desktop_test::shell;

float distance(const vec4& a, const vec4& b) { return glm::length(vec3(a) - vec3(b)); }

class DesktopSmoke : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("varnok_desktop_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        if (shell("command -v xvfb-run > /dev/null 2>&1") != 0) {
            skip_ = "xvfb-run is not installed";
            return;
        }
        if (shell(std::string(kServer) + "true > /dev/null 2>&1") != 0) {
            skip_ = "no X server can be started";
            return;
        }
        fs::path png = dir_ / "smoke.png";
        std::string command = std::string(kServer) + "env LIBGL_ALWAYS_SOFTWARE=1 " + VARNOK_DESKTOP_PROGRAM +
                              " --scene smoke --frames 30 --screenshot " + png.string() + " --profile " +
                              (dir_ / "profile.db").string() + " > " + (dir_ / "out.txt").string() + " 2>&1";
        exit_code_ = shell(command);
        output_ = read_text(dir_ / "out.txt");
        std::string error;
        picture_ = load_picture_file(png, error);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        ASSERT_EQ(exit_code_, 0) << output_;
        ASSERT_NE(picture_, nullptr) << output_;
        ASSERT_EQ(picture_->width, 1280);
        ASSERT_EQ(picture_->height, 720);
    }
    // Pixel at (x, y) from the bottom-left, as the engine counts screen pixels.
    vec4 at(int x, int y) const { return picture_->pixel(x, y); }

    // Where the smoke scene's camera shows an object's position.
    static vec2 on_screen(const char* object) {
        World w;
        Input::instance().set_screen_size(1280, 720);
        std::string error;
        EXPECT_TRUE(w.load_scene("smoke", &error)) << error;
        GameObject* o = w.find(object);
        Camera* cam = Camera::main();
        if (!o || !cam) return vec2{-1.f};
        vec3 p = cam->world_to_screen_point(o->transform().position(), {1280, 720});
        return {p.x, p.y};
    }

    static inline fs::path dir_;
    static inline std::string skip_;
    static inline int exit_code_ = -1;
    static inline std::string output_;
    static inline std::shared_ptr<TextureData> picture_;
};

TEST_F(DesktopSmoke, draws_a_picture_and_reports_its_frame_time) {
    std::printf("%s", output_.c_str());
    EXPECT_NE(output_.find("30 frames drawn at 1280 x 720"), std::string::npos) << output_;
    // Not blank: many different colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 720; y += 7)
        for (int x = 0; x < 1280; x += 7) {
            vec4 c = at(x, y) * 255.f;
            colours.insert((static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) |
                           static_cast<std::uint32_t>(c.b));
        }
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(DesktopSmoke, the_world_is_lit_fogged_and_under_a_gradient_sky) {
    // The top right corner is sky: bluer toward the top, as the day sky is.
    vec4 high = at(1200, 715), low = at(1200, 480);
    EXPECT_GT(high.b, high.r);
    auto sky = get_sky("day");
    ASSERT_NE(sky, nullptr);
    EXPECT_LT(distance(high, sky->top), distance(low, sky->top));

    // The crate sits where the camera math says, lit beyond its ambient share.
    vec2 crate = on_screen("Crate");
    vec4 c = at(static_cast<int>(crate.x), static_cast<int>(crate.y));
    EXPECT_GT(c.r, c.b + 0.2f) << "crate pixel " << c.r << " " << c.g << " " << c.b;
    EXPECT_GT(c.r, 0.9f * 0.37f + 0.1f);

    // The tower has the crate's colour and facing but stands far off: the fog
    // has pulled it toward the fog colour.
    vec2 tower = on_screen("Tower");
    vec4 t = at(static_cast<int>(tower.x), static_cast<int>(tower.y));
    const vec4 fog{0.74f, 0.84f, 0.93f, 1.f};
    EXPECT_LT(distance(t, fog), distance(c, fog) - 0.1f);
}

TEST_F(DesktopSmoke, canvas_widgets_are_drawn_where_their_rects_are) {
    // The health bar (x 440..840, y 90..130) is filled to half from the left:
    // magenta on the left half, the dark frame on the right.
    for (int x : {450, 540, 630}) {
        vec4 p = at(x, 110);
        EXPECT_GT(p.r, 0.9f) << x;
        EXPECT_LT(p.g, 0.1f) << x;
        EXPECT_GT(p.b, 0.9f) << x;
    }
    for (int x : {650, 740, 830}) {
        vec4 p = at(x, 110);
        EXPECT_LT(p.r + p.g + p.b, 0.6f) << x;
    }
    // The fire button (x 1020..1220, y 65..155), with its white label in the middle.
    vec4 b = at(1040, 80);
    EXPECT_NEAR(b.r, 0.1f, 0.03f);
    EXPECT_NEAR(b.g, 0.4f, 0.03f);
    EXPECT_NEAR(b.b, 0.9f, 0.03f);
    int label = 0;
    for (int y = 90; y < 130; ++y)
        for (int x = 1080; x < 1160; ++x) label += at(x, y).r > 0.9f ? 1 : 0;
    EXPECT_GT(label, 100);
    // The title text at the top left.
    int title = 0;
    for (int y = 640; y < 700; ++y)
        for (int x = 20; x < 420; ++x) title += glm::min(glm::min(at(x, y).r, at(x, y).g), at(x, y).b) > 0.9f ? 1 : 0;
    EXPECT_GT(title, 500);
    // The countdown, three quarters of a clock sweep from the top (x 115..205, y 65..155):
    // filled on the right and the bottom-left, empty top-left.
    const vec4 yellow{1.f, 0.85f, 0.1f, 1.f};
    EXPECT_LT(distance(at(185, 130), yellow), 0.05f);
    EXPECT_LT(distance(at(185, 80), yellow), 0.05f);
    EXPECT_LT(distance(at(135, 80), yellow), 0.05f);
    EXPECT_GT(distance(at(135, 130), yellow), 0.3f);
}

}  // namespace
}  // namespace engine
