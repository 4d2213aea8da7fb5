#pragma once
// Lays UTF-8 text out in a box: lines broken at '\n' and, when wrapping, at
// spaces that would overflow the width; each line placed by the alignment.
// Shared by UI texts and 3D texts.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/math.h"

namespace engine {

class Font;

enum class TextAlignment {
    upper_left, upper_center, upper_right,
    middle_left, middle_center, middle_right,
    lower_left, lower_center, lower_right,
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr const char* const kNames[] = {"upper_left",  "upper_center",  "upper_right",
                                                   "middle_left", "middle_center", "middle_right",
                                                   "lower_left",  "lower_center",  "lower_right"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 9;
};

struct GlyphQuad {
    vec2 min{0.f}, max{0.f};  // pixels from the box's bottom-left corner
    vec2 uv_min{0.f}, uv_max{0.f};
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<std::string> lines;  // the text of each laid-out line
    vec2 size{0.f};                  // width of the widest line, height of all lines
};

// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string decode_utf8(std::string_view text);
// Appends one code point as UTF-8.
void append_utf8(std::string& out, char32_t cp);

// `box` is the size of the box in pixels; wrap = 0 width never wraps.
TextLayout layout_text(Font& font, std::string_view utf8, int pixel_size, vec2 box, TextAlignment alignment,
                       bool wrap);

}  // namespace engine
