/*
 * Shapes, wraps and lays out a string, then emits one textured quad per glyph. Two caches avoid
 * repeated work: display_text keeps the shaped string for the current text, and layout_in keeps
 * the glyph layout with the key it was made from. Layout is done in screen pixels, and build
 * divides by the pixel scale to return to the rect's own units.
 */
#include "engine/ui/text.h"

#include <cmath>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/text_shaping.h"

namespace engine {

// The result refers to either text or the shaped cache, so it follows later changes to them and
// should not be held.
const std::string& Text::display_text() const {
    if (!needs_shaping(text)) return text;
    if (shaped_from_ != text || shaped_.empty()) {
        shaped_from_ = text;
        shaped_ = shape_for_display(text);
    }
    return shaped_;
}

// Words are regrouped from the end of each paragraph. If "C B A" has room for two words, the first
// line is "B A" and the second "C". Runs of spaces collapse to one.
std::string wrap_right_to_left(Font& font, std::string_view display, int pixel_size, float width) {
    auto width_of = [&](std::string_view s) {
        return layout_text(font, s, pixel_size, vec2(0.f), TextAlignment::upper_left, false).size.x;
    };
    std::string out;
    std::size_t from = 0;
    while (from <= display.size()) {
        std::size_t nl = display.find('\n', from);
        std::string_view para = display.substr(from, (nl == std::string_view::npos ? display.size() : nl) - from);
        std::vector<std::string_view> words;
        for (std::size_t p = 0; p <= para.size();) {
            std::size_t sp = para.find(' ', p);
            if (sp == std::string_view::npos) sp = para.size();
            if (sp > p) words.push_back(para.substr(p, sp - p));
            p = sp + 1;
        }
        // Reading starts at the right: take words from the end of the display string.
        std::size_t end = words.size();
        bool first_line = true;
        while (end > 0) {
            // The last remaining word is taken without measuring, so a word wider than the line
            // gets a line of its own and the loop still advances.
            std::size_t begin = end - 1;
            auto joined = [&](std::size_t b) {
                std::string s;
                for (std::size_t i = b; i < end; ++i) s.append(i > b ? " " : "").append(words[i]);
                return s;
            };
            while (begin > 0 && width_of(joined(begin - 1)) <= width) --begin;
            if (!first_line) out += '\n';
            out += joined(begin);
            first_line = false;
            end = begin;
        }
        // Newlines are kept, so an empty paragraph still gives an empty line.
        if (nl == std::string_view::npos) break;
        out += '\n';
        from = nl + 1;
    }
    return out;
}

const TextLayout& Text::layout_in(const UiLayout& layout) const {
    // Glyphs are rasterised at the size they cover on screen, so they stay sharp.
    float k = layout.pixel_scale();
    // A font_size of 24 at 2 pixels per unit is laid out at 48 pixels.
    int px = static_cast<int>(std::lround(static_cast<float>(font_size) * k));
    vec2 box = layout.size * k;
    Font& font = Font::ui();
    // Laying a long text out costs far more than a frame has; it is done again
    // only when something it depends on changed.
    if (has_layout_ && laid_out_.pixel_size == px && laid_out_.box == box && laid_out_.alignment == alignment &&
        laid_out_.wrap == wrap && laid_out_.font_trims == font.trims() && laid_out_.text == text)
        return layout_;
    const std::string& shown = display_text();
    // Right-to-left text is broken into lines beforehand and laid out with wrapping off, since
    // filling lines from the left would put the last words first.
    if (wrap && box.x > 0.f && starts_right_to_left(shown))
        layout_ = layout_text(font, wrap_right_to_left(font, shown, px, box.x), px, box, alignment, false);
    else
        layout_ = layout_text(font, shown, px, box, alignment, wrap);
    // Whatever the layout depends on must be in this key and in the comparison above, or a stale
    // layout is returned.
    laid_out_ = LayoutKey{text, px, box, alignment, wrap, font.trims()};
    has_layout_ = true;
    ++layouts_made_;
    return layout_;
}

void Text::build(DrawList& list, const UiLayout& layout, const vec4& tint) const {
    if (text.empty()) return;
    float k = layout.pixel_scale();
    // A rect scaled to nothing has no glyph size, and the divisions by k below need it above zero.
    if (k <= 0.f) return;
    const TextLayout& l = layout_in(layout);
    vec4 c = draw_color(tint);
    vec2 origin = layout.local_min();
    // Quads are pixels from the bottom-left corner: at k = 2, an edge at 96 pixels lies 48 units
    // from local_min.
    for (const GlyphQuad& q : l.quads)
        add_rect_quad(list, Font::ui().atlas(), layout, origin + q.min / k, origin + q.max / k, q.uv_min, q.uv_max, c);
}

VARNOK_REGISTER(Text) {
    describe_graphic(reg);
    reg.field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap);
}

}  // namespace engine
