// The renderer's counters and its baseline path, through the desktop program
// under Xvfb: culling, sorting, batching and the state cache change how a frame
// is drawn, not what it shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "tests/desktop/desktop_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using desktop_test::read_text;
using desktop_test::Shot;

struct DrawnRun {
    Shot shot;
    std::map<std::string, double> last;  // the last frame's counters by column
};

DrawnRun draw(const fs::path& dir, const std::string& tag, const std::string& args) {
    DrawnRun r;
    fs::path csv = dir / (tag + ".csv");
    r.shot = desktop_test::take_shot(dir, VARNOK_DESKTOP_PROGRAM, tag, args + " --render-stats " + csv.string());
    std::stringstream lines(read_text(csv));
    std::string header, line, last;
    std::getline(lines, header);
    while (std::getline(lines, line))
        if (!line.empty()) last = line;
    std::stringstream h(header), v(last);
    std::string name, value;
    while (std::getline(h, name, ',') && std::getline(v, value, ',')) r.last[name] = std::stod(value);
    return r;
}

class RenderPath : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("varnok_render_path_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        skip_ = desktop_test::missing_display();
        if (!skip_.empty()) return;
        const std::string level = "--scene 1 --level 3 --seed 7 --frames 40";
        // Levels of detail change what is drawn; the whole meshes compare with the baseline.
        // The baseline has no FXAA; the picture compared is drawn without it too.
        fast_ = draw(dir_, "fast", level + " --no-lod --no-fxaa");
        lod_ = draw(dir_, "lod", level + " --no-fxaa");
        baseline_ = draw(dir_, "baseline", level + " --render-baseline");
        figure_ = draw(dir_, "figure", "--scene model_test --frames 20");
        unshaded_ = draw(dir_, "unshaded", "--scene model_test --frames 20 --no-shadows");
        low_ = draw(dir_, "low", "--scene model_test --frames 20 --set render_quality=low");
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        for (const DrawnRun* r : {&fast_, &lod_, &baseline_, &figure_, &unshaded_, &low_}) {
            ASSERT_EQ(r->shot.exit_code, 0) << r->shot.output;
            ASSERT_NE(r->shot.picture, nullptr) << r->shot.output;
            ASSERT_FALSE(r->last.empty()) << r->shot.output;
        }
    }
    static inline fs::path dir_;
    static inline std::string skip_;
    static inline DrawnRun fast_, lod_, baseline_, figure_, unshaded_, low_;
};

// One test, so ctest starts the programs once.
TEST_F(RenderPath, draws_the_same_picture_in_far_fewer_draws_and_binds_and_a_figure_per_material) {
    // The same picture, but where two coplanar faces meet: drawn in another
    // order, the first one drawn keeps such a pixel (one in a million here).
    const auto &a = fast_.shot.picture->rgba, &b = baseline_.shot.picture->rgba;
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    EXPECT_LT(differing, 20) << "of " << a.size() / 4 << " pixels";
    EXPECT_GT(fast_.last["culled"], 0.);
    EXPECT_EQ(baseline_.last["culled"], 0.);
    // A level drawn with models has fewer, larger meshes than one of primitive parts,
    // so the baseline's own count is lower too: two and a half times, not three.
    EXPECT_LT(fast_.last["draw_calls"] * 5, baseline_.last["draw_calls"] * 2);
    EXPECT_LT(fast_.last["binds"] * 10, baseline_.last["binds"]);
    EXPECT_LT(fast_.last["triangles"], baseline_.last["triangles"]);

    // The level's far buildings and props drawn at their coarser levels: clearly
    // fewer triangles, and the picture as good as the same.
    EXPECT_LT(lod_.last["triangles"] * 1.15, fast_.last["triangles"]);
    EXPECT_EQ(lod_.last["draw_calls"], fast_.last["draw_calls"]);
    const auto& coarse = lod_.shot.picture->rgba;
    int changed = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        changed += std::abs(a[i] - coarse[i]) + std::abs(a[i + 1] - coarse[i + 1]) + std::abs(a[i + 2] - coarse[i + 2]) > 24;
    EXPECT_LT(changed, static_cast<int>(a.size() / 4 / 500)) << "pixels clearly changed by the coarser levels";

    // The test figure is one draw per material: ground, the skinned figure's
    // two materials, and two emitters make five draws, the sun's map draws the
    // three meshes again and the last pass (FXAA) is one more.
    EXPECT_EQ(figure_.last["draw_calls"], 9.);
    EXPECT_EQ(figure_.last["meshes_drawn"], 3.);

    // The sun's shadow map: the figure darkens the ground behind it (many
    // pixels of the lower half, clearly), and without the map nothing does.
    int darker = 0, lighter = 0;
    for (int y = 0; y < 360; y += 2)
        for (int x = 0; x < 1280; x += 2) {
            vec4 a = figure_.shot.picture->pixel(x, y), b = unshaded_.shot.picture->pixel(x, y);
            float d = (b.r + b.g + b.b) - (a.r + a.g + a.b);
            darker += d > 0.15f;
            lighter += d < -0.15f;
        }
    EXPECT_GT(darker, 1000);
    EXPECT_LT(lighter, darker / 20);

    // The low quality level draws neither the shadow map nor the last pass (no FXAA).
    EXPECT_EQ(low_.last["draw_calls"], 5.);
    EXPECT_EQ(unshaded_.last["draw_calls"], 6.);
}

}  // namespace
}  // namespace engine
