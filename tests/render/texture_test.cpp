/*
 * Feeds the picture decoder bytes made in code and checks that a small PNG is accepted, while
 * oversized pictures and other formats are refused with a telling message. The same size limit is
 * then checked through the texture lookup by name, with the global content directory pointed at a
 * temporary folder for the duration.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string png_of(int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4), 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // Appends rather than assigns, so the result is whole even if the writer delivers it
            // in several pieces.
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size));
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

// The start of a baseline JPEG whose frame header declares `side` x `side`
// pixels, cut off after it, as a damaged or hostile file is.
std::string cut_off_jpeg(int side) {
    std::string s = "\xFF\xD8";
    // The length is given because the bytes include a zero, where a plain C string would end.
    s += std::string("\xFF\xC0\x00\x11\x08", 5);
    // High byte first: 16000 is 0x3E80, written as 3E then 80.
    s += static_cast<char>(side >> 8), s += static_cast<char>(side & 0xFF);
    s += static_cast<char>(side >> 8), s += static_cast<char>(side & 0xFF);
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    s += std::string(200, '\0');
    return s;
}

std::shared_ptr<TextureData> decode(const std::string& bytes, std::string& error) {
    return decode_picture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
}

}  // namespace

TEST(Pictures, only_png_and_jpeg_within_the_renderers_limit_are_decoded) {
    std::string error;
    auto ok = decode(png_of(8, 4), error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->width, 8);
    EXPECT_EQ(ok->height, 4);
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"a cut-off JPEG declaring 16000 x 16000", cut_off_jpeg(16000), "16000 x 16000 pixels, over the renderer's limit"},
        {"a PNG one pixel over the limit", png_of(kMaxTextureSide + 1, 1), "over the renderer's limit of 4096"},
        {"a GIF", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13), "not a PNG or JPEG"},
        {"a BMP", std::string("BM") + std::string(60, '\0'), "not a PNG or JPEG"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied so that the message of the case before cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(decode(c.bytes, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Pictures, a_content_picture_over_the_limit_is_refused_with_one_line_naming_the_file) {
    const fs::path saved = content_dir();
    const fs::path dir = fs::temp_directory_path() / ("varnok_pictures_" + std::to_string(::getpid()));
    fs::create_directories(dir / "textures");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // lookup reads it.
    std::ofstream(dir / "textures" / "huge_cut_off.jpg", std::ios::binary) << cut_off_jpeg(16000);
    set_content_dir(dir);
    LogCapture log;
    EXPECT_FALSE(get_texture("huge_cut_off"));
    EXPECT_FALSE(get_texture("huge_cut_off"));
    // Restored before the assertion below, which leaves the function when it fails.
    set_content_dir(saved);
    fs::remove_all(dir);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("huge_cut_off.jpg"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("over the renderer's limit"), std::string::npos) << log.lines()[0];
}
