#pragma once
// The UI font (DejaVu Sans through stb_truetype): glyphs are rasterised on first
// use at the pixel size asked for into one shared atlas picture.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Glyph {
    vec2 uv_min{0.f}, uv_max{0.f};  // in the atlas
    vec2 offset{0.f};               // bitmap's bottom-left from the pen on the baseline, pixels
    vec2 size{0.f};                 // bitmap size, pixels
    float advance = 0.f;
    bool present = false;           // the font has this code point
};

class Font {
public:
    // The default UI font; loaded on first use.
    static Font& ui();
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return loaded_; }
    bool has_glyph(char32_t code_point) const;
    const Glyph& glyph(char32_t code_point, int pixel_size);
    float kerning(char32_t a, char32_t b, int pixel_size) const;
    float ascent(int pixel_size) const;
    float descent(int pixel_size) const;  // negative: below the baseline
    float line_height(int pixel_size) const;

    // White pixels whose alpha is the glyph coverage.
    const std::shared_ptr<TextureData>& atlas() const { return atlas_; }
    // Starts the atlas afresh when it ran full; call between frames only, since
    // glyphs handed out before become stale.
    void trim();
    // How many times trim() started the atlas afresh: layouts made before are stale.
    std::uint64_t trims() const { return trims_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
    std::shared_ptr<TextureData> atlas_;
    std::map<std::uint64_t, Glyph> glyphs_;
    int pen_x_ = 1, pen_y_ = 1, row_height_ = 0;
    bool full_ = false;
    std::uint64_t trims_ = 0;
};

// The font file of the default UI font (a content name on Android, where the
// APK carries it).
const std::filesystem::path& ui_font_file();

}  // namespace engine
