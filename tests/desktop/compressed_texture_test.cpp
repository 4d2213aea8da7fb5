// The phone's pictures end to end: tools/texpack writes every model's pictures as
// ETC2, the GL ES 3.0 build reads those copies, Mesa's driver samples the blocks
// as a phone's GPU does, and the textured figure looks as it does from the
// models' own pictures; the driver's decoding of the blocks (colour, and the
// trees' alpha) is the engine's own, pixel for pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>

#include "engine/render/texture.h"
#include "tests/desktop/desktop_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Pixels two runs of the same program and picture may differ by.
constexpr int kRunToRun = 4;

TEST(CompressedTextures, the_es3_build_samples_the_packed_pictures_and_the_figure_keeps_its_look) {
    if (auto why = desktop_test::missing_display(); !why.empty()) GTEST_SKIP() << why;
    const fs::path dir = fs::temp_directory_path() / ("varnok_etc2_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path packed = dir / "etc2";
    // The figure and the trees (whose leaves carry alpha) only: packing every model takes
    // a while in a debug build.
    ASSERT_EQ(desktop_test::shell(std::string(VARNOK_TEXPACK_PROGRAM) + " " VARNOK_CONTENT_DIR " " + packed.string() +
                                  " test/figure.glb vegetation.glb" +
                                  " > " + (dir / "pack.txt").string() + " 2>&1"),
              0)
        << desktop_test::read_text(dir / "pack.txt");
    // Seeded, so the figure's particles are the same in every run.
    const std::string scene = "--scene model_test --seed 7 --frames 30 --texture-memory";
    const std::string use = " --set compressed_textures=" + packed.string();
    const auto plain = desktop_test::take_shot(dir, VARNOK_GLES_PROGRAM, "plain", scene);
    const auto etc2 = desktop_test::take_shot(dir, VARNOK_GLES_PROGRAM, "etc2", scene + use);
    const auto decoded =
        desktop_test::take_shot(dir, VARNOK_GLES_PROGRAM, "decoded", scene + use + " --set compressed_textures_on_gpu=false");
    // Level 1's valley with its trees: alpha-tested leaves, ETC2 with EAC alpha.
    // Three frames show the whole valley behind its start panel.
    const std::string level = "--scene 1 --level 1 --seed 7 --frames 3 --texture-memory" + use;
    const auto trees = desktop_test::take_shot(dir, VARNOK_GLES_PROGRAM, "trees", level);
    const auto trees_decoded =
        desktop_test::take_shot(dir, VARNOK_GLES_PROGRAM, "trees_decoded", level + " --set compressed_textures_on_gpu=false");
    fs::remove_all(dir);
    for (const auto* s : {&plain, &etc2, &decoded, &trees, &trees_decoded}) {
        ASSERT_EQ(s->exit_code, 0) << s->output;
        ASSERT_NE(s->picture, nullptr) << s->output;
        EXPECT_NE(s->output.find(", 0 error lines"), std::string::npos) << s->output;
    }
    // Every picture of the figure came from its packed copy, at an eighth of the memory.
    std::smatch m;
    const std::regex line(R"(model textures: (\d+) pictures \((\d+) block-compressed\), (\d+) bytes)");
    ASSERT_TRUE(std::regex_search(etc2.output, m, line)) << etc2.output;
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_EQ(m[1], m[2]);
    const double packed_bytes = std::stod(m[3]);
    ASSERT_TRUE(std::regex_search(plain.output, m, line)) << plain.output;
    EXPECT_EQ(m[2], "0");
    // RGB pictures: 4 bits a pixel against 32 (the smallest levels round up to a block).
    EXPECT_NEAR(packed_bytes * 8.0, std::stod(m[3]), std::stod(m[3]) * 0.1);

    int differ = 0, changed = 0, not_as_driver = 0, total = 0;
    for (int y = 0; y < plain.picture->height; ++y)
        for (int x = 0; x < plain.picture->width; ++x) {
            ++total;
            const vec4 p = plain.picture->pixel(x, y), e = etc2.picture->pixel(x, y);
            const float d = glm::length(vec3(p) - vec3(e));
            if (d > 0.f) ++changed;
            if (d > 0.08f) ++differ;
            // The driver's decoding of the blocks and this engine's, through the same shaders.
            if (e != decoded.picture->pixel(x, y)) ++not_as_driver;
        }
    // Close to the models' own pictures, yet not the same picture (the blocks were sampled).
    EXPECT_GT(changed, 0);
    EXPECT_LT(differ, total / 50) << differ << " of " << total << " pixels differ by more than 0.08";
    // Two runs of one program have once been seen a pixel apart; a decoding fault
    // moves hundreds or more (28,637 for index bits read the other way).
    EXPECT_LE(not_as_driver, kRunToRun) << "of " << total << " pixels";

    ASSERT_TRUE(std::regex_search(trees.output, m, line)) << trees.output;
    EXPECT_GE(std::stoi(m[2]), 6) << "the trees' pictures are packed";
    int trees_not_as_driver = 0;
    for (int y = 0; y < trees.picture->height; ++y)
        for (int x = 0; x < trees.picture->width; ++x)
            if (trees.picture->pixel(x, y) != trees_decoded.picture->pixel(x, y)) ++trees_not_as_driver;
    EXPECT_LE(trees_not_as_driver, kRunToRun);  // 73 with two alpha tables swapped
}

}  // namespace
}  // namespace engine
