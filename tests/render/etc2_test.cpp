// The phone's block-compressed pictures: what the encoder writes decodes close to
// the picture it was given (shipped pictures included), in the block modes every
// ETC2 decoder reads; KTX files are read back as written and refused when they
// lie; a model reads its compressed copy when the folder holds one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/log.h"
#include "engine/render/etc2.h"
#include "engine/render/ktx.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model_data.h"
#include "engine/render/texture.h"
#include "tests/render/glb_builder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Peak signal to noise of the colour (and alpha) channels, in dB.
double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, bool with_alpha) {
    double sum = 0;
    std::size_t n = 0;
    // Walks every byte of a, so b must be at least as long. Bytes 3, 7, 11 and so on are alpha and
    // are skipped unless asked for.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3 && !with_alpha) continue;
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        sum += d * d;
        ++n;
    }
    // Equal pictures have no error to divide by and score 99; that branch also covers empty input,
    // where n is 0. Otherwise a mean squared error of 41 gives 10 x log10(65025 / 41), about 32
    // dB, or roughly 6 levels off per channel.
    return sum == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(n)));
}

// Encodes and decodes one picture and hands back its RGBA bytes for comparison. The checks are
// EXPECT because an ASSERT returns without a value, which does not compile in a function that
// returns one.
std::vector<std::uint8_t> round_trip(const std::vector<std::uint8_t>& rgba, int w, int h, bool alpha) {
    const auto blocks = etc2::encode(rgba.data(), w, h, alpha);
    EXPECT_EQ(blocks.size(), etc2::level_size(w, h, alpha));
    std::vector<std::uint8_t> back;
    std::string error;
    EXPECT_TRUE(etc2::decode(blocks.data(), blocks.size(), w, h, alpha, back, error)) << error;
    return back;
}

TEST(Etc2, pictures_come_back_close_in_modes_every_decoder_reads) {
    struct Case {
        const char* what;
        int w, h;
        double min_db;
        std::function<std::array<int, 3>(int, int)> colour;
    };
    // The standard fixes what mt19937 yields for a seed, and the plain % 256 keeps it so, where a
    // distribution class may differ between libraries. The noise, and so its score, is the same on
    // every platform.
    std::mt19937 rng(7);
    std::vector<int> noise(64 * 64 * 3);
    for (int& v : noise) v = static_cast<int>(rng() % 256);
    // The floors follow how hard a picture is: 36 dB allows a typical error of about 4 levels, 28
    // dB about 10 and 12 dB about 64. The noise case must stay 64 wide, since its lambda finds a
    // pixel at (y * 64 + x) * 3.
    const Case cases[] = {
        {"smooth gradient", 64, 64, 36.0, [](int x, int y) { return std::array{x * 4, y * 4, 128}; }},
        // Neighbouring pixels far apart push the two halves' colours apart: the
        // encoder must still keep the step within the differential range.
        // (Noise is what block coding serves worst: the figure says it still resembles.)
        {"noise", 64, 64, 12.0, [&](int x, int y) {
             const int* p = &noise[static_cast<std::size_t>((y * 64 + x) * 3)];
             return std::array{p[0], p[1], p[2]};
         }},
        // Light against shadow across block edges, on a size that is no multiple of 4.
        {"hard edges", 30, 18, 28.0, [](int x, int y) { return (x / 3 + y / 5) % 2 ? std::array{210, 190, 160} : std::array{40, 35, 30}; }},
    };
    for (const Case& c : cases) {
        // Filling with 255 makes the picture opaque; the loops below write only the three colour
        // channels.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.w * c.h * 4), 255);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 3; ++k)
                    rgba[static_cast<std::size_t>((y * c.w + x) * 4 + k)] = static_cast<std::uint8_t>(c.colour(x, y)[static_cast<std::size_t>(k)]);
        EXPECT_GE(psnr(rgba, round_trip(rgba, c.w, c.h, false), false), c.min_db) << c.what;
    }
}

TEST(Etc2, alpha_keeps_its_cut_out_edges_exactly_and_ramps_closely) {
    const int w = 16, h = 16;
    std::vector<std::uint8_t> leaves(w * h * 4, 90), ramp(w * h * 4, 90);
    for (int i = 0; i < w * h; ++i) {
        // The rule repeats 0, 255, 255, 0, 255 along the pixels, so any four in a row hold both
        // values and no block is all clear or all solid.
        leaves[static_cast<std::size_t>(i * 4 + 3)] = (i * 7 % 5) < 2 ? 0 : 255;  // alpha-tested foliage
        // There are 256 pixels, so i covers each alpha value once. The first block holds 0 to 3,
        // 16 to 19, 32 to 35 and 48 to 51: a spread of 51 that its few alpha steps can only
        // approximate, hence the tolerance of 4 below.
        ramp[static_cast<std::size_t>(i * 4 + 3)] = static_cast<std::uint8_t>(i);
    }
    const auto l = round_trip(leaves, w, h, true);
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(l[static_cast<std::size_t>(i * 4 + 3)], leaves[static_cast<std::size_t>(i * 4 + 3)]) << i;
    const auto r = round_trip(ramp, w, h, true);
    for (int i = 0; i < w * h; ++i)
        EXPECT_NEAR(r[static_cast<std::size_t>(i * 4 + 3)], ramp[static_cast<std::size_t>(i * 4 + 3)], 4) << i;
}

TEST(Etc2, a_shipped_soldier_keeps_its_look) {
    auto model = get_model("soldier.glb");
    ASSERT_NE(model, nullptr);
    // Takes the first base colour picture found and shares its ownership. Its pixels must be in
    // rgba, which a picture read from a compressed copy leaves empty.
    std::shared_ptr<const TextureData> t;
    for (const auto& node : model->nodes)
        if (node.mesh)
            for (const auto& part : node.mesh->parts)
                if (!t && part.material && part.material->base_texture) t = part.material->base_texture;
    ASSERT_NE(t, nullptr);
    EXPECT_GE(psnr(t->rgba, round_trip(t->rgba, t->width, t->height, false), false), 32.0);
}

TEST(Etc2, mipmaps_halve_to_one_pixel_and_average_in_linear_light) {
    // Black and white stripes: their average is mid-grey in light, 188 in sRGB, not 128.
    std::vector<std::uint8_t> stripes(4 * 2 * 4, 255);
    // Odd columns are white and even ones black, so each 2 x 2 square that makes one pixel of the
    // next level is half of each.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 3; ++k) stripes[static_cast<std::size_t>((y * 4 + x) * 4 + k)] = x % 2 ? 255 : 0;
    const auto chain = etc2::mip_chain(stripes.data(), 4, 2, true);
    // 4 x 2 goes to 2 x 1 and then 1 x 1: a side that has reached 1 stays there while the other
    // goes on halving.
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1].width, 2);
    EXPECT_EQ(chain[1].height, 1);
    EXPECT_EQ(chain[2].width, 1);
    EXPECT_NEAR(chain[1].rgba[0], 188, 1);
    // With the last argument false the bytes themselves are averaged: 255 / 2 is 127.5, and the
    // tolerance of 1 takes either rounding.
    EXPECT_NEAR(etc2::mip_chain(stripes.data(), 4, 2, false)[1].rgba[0], 128, 1);
}

// A one-colour texture with its full chain, largest level first. For 12 x 8 the levels are 12 x 8,
// 6 x 4, 3 x 2 and 1 x 1, which at 8 bytes a 4 x 4 block take 48, 16, 8 and 8 bytes.
CompressedTexture solid(int w, int h, std::uint8_t red) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
    CompressedTexture t{etc2::kRgb8, w, h, {}};
    for (const auto& l : etc2::mip_chain(rgba.data(), w, h, true)) t.levels.push_back(etc2::encode(l.rgba.data(), l.width, l.height, false));
    return t;
}

TEST(Ktx, reads_back_what_it_wrote_and_refuses_a_file_that_lies) {
    const CompressedTexture t = solid(12, 8, 200);
    const auto bytes = write_ktx(t);
    CompressedTexture back;
    std::string error;
    ASSERT_TRUE(read_ktx(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back.gl_format, t.gl_format);
    EXPECT_EQ(back.width, 12);
    EXPECT_EQ(back.levels, t.levels);

    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* says;
    };
    // Overwrites four bytes, lowest first, the byte order the file's header words are written in.
    auto word = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    // Offsets of 12 + n count from the end of the 12-byte identifier. The header ends at 64, where
    // level 0's size follows as long as no key-value data is written. Cutting 9 bytes takes the
    // last level's 8 bytes and one byte of its size. The key-value length 0xfffffff0 plus 64 wraps
    // to 48 in 32 bits, so a bounds check done in that width would let it through.
    const Case cases[] = {
        {"not KTX", [](auto& b) { b[1] = 'X'; }, "not a KTX"},
        {"cut short", [](auto& b) { b.resize(b.size() - 9); }, "cut short"},
        {"cut in the header", [](auto& b) { b.resize(40); }, "not a KTX"},
        {"an uncompressed format", [&](auto& b) { word(b, 12 + 16, 0x8058); }, "no ETC2"},
        {"more levels than the picture has", [&](auto& b) { word(b, 12 + 44, 9); }, "does not match"},
        {"a level of the wrong size", [&](auto& b) { word(b, 64, 7); }, "level 0"},
        {"a huge key-value block", [&](auto& b) { word(b, 12 + 48, 0xfffffff0u); }, "does not match"},
        {"a cube map", [&](auto& b) { word(b, 12 + 40, 6); }, "single 2D"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so one fault cannot hide behind the one before.
        auto b = bytes;
        c.damage(b);
        // A message left from the case before could otherwise satisfy the search below.
        error.clear();
        EXPECT_FALSE(read_ktx(b.data(), b.size(), back, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Ktx, a_model_reads_its_compressed_copy_and_decodes_a_broken_one_with_a_line) {
    // A triangle with two materials' pictures: image 0 has a good copy, image 1 a broken one.
    const fs::path dir = fs::temp_directory_path() / ("varnok_ktx_" + std::to_string(::getpid()));
    // The copies lie in a folder named after the model without its extension, each named by its
    // image's index: leaf.glb's image 0 is models/leaf/0.ktx.
    fs::create_directories(dir / "models" / "leaf");
    const auto good = write_ktx(solid(8, 8, 10));
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the model is parsed.
    std::ofstream(dir / "models/leaf/0.ktx", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    std::ofstream(dir / "models/leaf/1.ktx", std::ios::binary) << "KTX but not";

    const fs::path png = dir / "p.png";
    // The embedded picture is 2 x 2 and the good copy 8 x 8, so the width alone tells which one a
    // texture came from.
    std::uint8_t pixels[2 * 2 * 4] = {};
    std::string error;
    ASSERT_TRUE(write_png(png, 2, 2, pixels, error)) << error;
    std::ifstream in(png, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    test::GlbBuilder g;
    int pos = g.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3), uv = g.floats({0, 0, 1, 0, 0, 1}, "VEC2", 2), idx = g.indices({0, 1, 2});
    g.gltf["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", pos}, {"TEXCOORD_0", uv}}}, {"indices", idx}, {"material", 0}}}}}};
    const int view = g.view(data.data(), data.size());
    // Both images share one buffer view; only their index, and so the copy looked up for each,
    // differs.
    g.gltf["images"] = {{{"bufferView", view}, {"mimeType", "image/png"}}, {{"bufferView", view}, {"mimeType", "image/png"}}};
    g.gltf["textures"] = {{{"source", 0}}, {{"source", 1}}};
    g.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}, {"normalTexture", {{"index", 1}}}}};
    g.gltf["nodes"] = {{{"name", "Leaf"}, {"mesh", 0}}};
    const auto bytes = g.bytes();

    std::vector<std::string> lines;
    const int id = add_log_listener([&](std::string_view t, bool) { lines.emplace_back(t); });
    set_compressed_texture_folder(dir.string());
    ModelData m;
    const bool parsed = parse_glb(bytes.data(), bytes.size(), "leaf.glb", m, error);
    // The folder and the listener outlive this test unless undone, and the listener holds a
    // reference to the local lines. Both are undone before the first check on the result, because
    // a failing ASSERT leaves the function at once.
    set_compressed_texture_folder("");
    remove_log_listener(id);
    fs::remove_all(dir);
    ASSERT_TRUE(parsed) << error;
    const Material& mat = *m.nodes[0].mesh->parts[0].material;
    ASSERT_NE(mat.base_texture, nullptr);
    ASSERT_NE(mat.base_texture->compressed, nullptr) << "the good copy is read";
    EXPECT_EQ(mat.base_texture->width, 8);
    EXPECT_TRUE(mat.base_texture->rgba.empty());
    ASSERT_NE(mat.normal_texture, nullptr) << "the broken copy gives way to the picture";
    EXPECT_EQ(mat.normal_texture->compressed, nullptr);
    EXPECT_EQ(mat.normal_texture->width, 2);
    // The good copy is read without a word; the single line names the broken file.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("1.ktx"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace engine
