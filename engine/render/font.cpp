/*
 * Turns code points into glyph metrics and coverage pixels, packed into one atlas. glyph() looks a
 * code point and size up in a cache and, on a miss, rasterises it at the pen, which fills the
 * atlas row by row, then raises the atlas version so a renderer can tell that the pixels changed.
 * When a bitmap no longer fits, glyph() marks the atlas full and stores a blank; trim() then
 * empties the cache and the atlas together. Without a loaded font, glyphs have no size and no
 * advance.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kAtlasSize = 1024;
}

// After stbtt_InitFont, info refers to the bytes in data, so data must stay unchanged as long as
// info is used. The vertical metrics are in font units; scale() takes them to pixels.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, line_gap = 0;
    float scale(int pixel_size) const { return stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixel_size)); }
};

const std::filesystem::path& ui_font_file() {
#ifdef __ANDROID__
    // The APK carries the font among its content assets.
    static const std::filesystem::path file = "fonts/DejaVuSans.ttf";
#else
    static const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
    return file;
}

Font& Font::ui() {
    static Font font(ui_font_file());
    return font;
}

Font::Font(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    atlas_ = std::make_shared<TextureData>();
    atlas_->width = atlas_->height = kAtlasSize;
    atlas_->rgba.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    // Colour is set to white once; glyph() and trim() later write the alpha bytes alone.
    for (std::size_t i = 0; i < atlas_->rgba.size(); i += 4) atlas_->rgba[i] = atlas_->rgba[i + 1] = atlas_->rgba[i + 2] = 255;
    atlas_->version = 1;
    std::string bytes;
    if (read_content(file.string(), bytes) == ContentRead::ok) impl_->data.assign(bytes.begin(), bytes.end());
    if (impl_->data.empty() || !stbtt_InitFont(&impl_->info, impl_->data.data(), 0)) {
        log_error("font '" + content_path(file.string()) + "' cannot be read: texts will be empty");
        return;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->line_gap);
    loaded_ = true;
}

Font::~Font() = default;

bool Font::has_glyph(char32_t cp) const {
    return loaded_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

float Font::ascent(int px) const { return loaded_ ? impl_->ascent * impl_->scale(px) : 0.f; }
float Font::descent(int px) const { return loaded_ ? impl_->descent * impl_->scale(px) : 0.f; }
// Descent is negative, so subtracting it adds: an ascent of 1900, a descent of -480 and no gap
// make 2380 font units. Without a font the pixel size itself is the line height.
float Font::line_height(int px) const {
    return loaded_ ? (impl_->ascent - impl_->descent + impl_->line_gap) * impl_->scale(px) : static_cast<float>(px);
}

float Font::kerning(char32_t a, char32_t b, int px) const {
    if (!loaded_) return 0.f;
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * impl_->scale(px);
}

const Glyph& Font::glyph(char32_t cp, int px) {
    // The size takes the low 16 bits and the code point those above: 'A' (0x41) at 16 pixels gives
    // 0x410010.
    std::uint64_t key = (static_cast<std::uint64_t>(cp) << 16) | static_cast<std::uint64_t>(px & 0xffff);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (loaded_ && px > 0) {
        int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
        g.present = index != 0;
        float scale = impl_->scale(px);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            // A row ends when the bitmap and its one-pixel gap do not fit: with the pen at 1000, a
            // width of 30 needs 1031 of the 1024. The next row starts past the tallest bitmap of
            // this one.
            if (pen_x_ + w + 1 > kAtlasSize) {
                pen_x_ = 1;
                pen_y_ += row_height_ + 1;
                row_height_ = 0;
            }
            if (pen_y_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) {
                // Drawn as a blank this frame; trim() starts over before the next.
                full_ = true;
            } else {
                std::vector<unsigned char> bitmap(static_cast<std::size_t>(w * h));
                stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, index);
                // The atlas is stored bottom row first; the bitmap comes top row first.
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        std::size_t dst = (static_cast<std::size_t>(pen_y_ + h - 1 - y) * kAtlasSize +
                                           static_cast<std::size_t>(pen_x_ + x)) * 4 + 3;
                        atlas_->rgba[dst] = bitmap[static_cast<std::size_t>(y * w + x)];
                    }
                }
                g.uv_min = vec2{pen_x_, pen_y_} / static_cast<float>(kAtlasSize);
                g.uv_max = vec2{pen_x_ + w, pen_y_ + h} / static_cast<float>(kAtlasSize);
                // stb_truetype counts y downward from the baseline, so a bottom edge y1 of 4
                // becomes an offset of -4, below the baseline.
                g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
                g.size = {static_cast<float>(w), static_cast<float>(h)};
                pen_x_ += w + 1;
                row_height_ = std::max(row_height_, h);
                ++atlas_->version;
            }
        }
    }
    // Blanks are cached too. A std::map never moves its entries, so the returned reference holds
    // until trim() clears them.
    return glyphs_.emplace(key, g).first->second;
}

void Font::trim() {
    if (!full_) return;
    full_ = false;
    glyphs_.clear();
    pen_x_ = pen_y_ = 1;
    row_height_ = 0;
    for (std::size_t i = 3; i < atlas_->rgba.size(); i += 4) atlas_->rgba[i] = 0;
    ++atlas_->version;
    ++trims_;
}

}  // namespace engine
