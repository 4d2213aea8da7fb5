// The renderer's last pass through the desktop program under Xvfb: FXAA
// smooths the edges and nothing else, a lens blackens the world outside its
// circle and darkens its rim, an edge tint reddens the screen's edges.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/texture.h"
#include "tests/desktop/desktop_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using desktop_test::Shot;

class PostPass : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("varnok_post_pass_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        skip_ = desktop_test::missing_display();
        if (!skip_.empty()) return;
        smooth_ = desktop_test::take_shot(dir_, VARNOK_DESKTOP_PROGRAM, "smooth", "--scene model_test --frames 20");
        rough_ = desktop_test::take_shot(dir_, VARNOK_DESKTOP_PROGRAM, "rough", "--scene model_test --frames 20 --no-fxaa");
        lens_ = desktop_test::take_shot(dir_, VARNOK_DESKTOP_PROGRAM, "lens", "--scene post_test --frames 20");
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        for (const Shot* s : {&smooth_, &rough_, &lens_}) {
            ASSERT_EQ(s->exit_code, 0) << s->output;
            ASSERT_NE(s->picture, nullptr) << s->output;
        }
    }
    static inline fs::path dir_;
    static inline std::string skip_;
    static inline Shot smooth_, rough_, lens_;
};

float luma(const vec4& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// One test, so ctest starts the programs once.
TEST_F(PostPass, fxaa_smooths_edges_only_and_the_lens_and_tint_frame_the_view) {
    // FXAA: pixels on the figure's and the ground's edges change, flat ones do
    // not, and a changed pixel is a blend of its neighbours (no new colours).
    const TextureData &a = *smooth_.picture, &b = *rough_.picture;
    int changed = 0, pixels = 0, blends = 0;
    for (int y = 1; y < 719; ++y)
        for (int x = 1; x < 1279; ++x) {
            ++pixels;
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            ++changed;
            float lo = 1.f, hi = 0.f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    lo = std::min(lo, luma(b.pixel(x + dx, y + dy)));
                    hi = std::max(hi, luma(b.pixel(x + dx, y + dy)));
                }
            const float v = luma(a.pixel(x, y));
            blends += v >= lo - 0.01f && v <= hi + 0.01f;
        }
    EXPECT_GT(changed, 500);
    EXPECT_LT(changed, pixels / 20);
    EXPECT_GT(blends, changed * 95 / 100);

    // The lens, 600 pixels across in the middle: the middle as without it, the
    // rim darker, past the rim black but for the edge tint, which reddens the
    // corners and leaves the middle alone.
    const TextureData& l = *lens_.picture;
    auto same = [](const vec4& p, const vec4& q) { return glm::all(glm::lessThan(glm::abs(p - q), vec4{2.f / 255.f})); };
    EXPECT_TRUE(same(l.pixel(640, 360), a.pixel(640, 360)));
    EXPECT_TRUE(same(l.pixel(640, 300), a.pixel(640, 300)));
    EXPECT_LT(luma(l.pixel(640 + 290, 360)), luma(a.pixel(640 + 290, 360)) * 0.5f) << "the rim";
    const vec4 outside = l.pixel(640 + 320, 360);
    EXPECT_LT(outside.g + outside.b, 0.05f);
    for (auto [x, y] : {std::pair{3, 3}, {1276, 3}, {3, 716}, {1276, 716}}) {
        const vec4 c = l.pixel(x, y);
        EXPECT_GT(c.r, 0.5f) << x << ", " << y;
        EXPECT_LT(c.g + c.b, 0.15f) << x << ", " << y;
    }
}

}  // namespace
}  // namespace engine
