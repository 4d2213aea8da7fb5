#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/font.h"

namespace engine {

TextLayout Text::layout_in(const UiLayout& layout) const {
    // Glyphs are rasterised at the size they cover on screen, so they stay sharp.
    float k = layout.pixel_scale();
    int px = static_cast<int>(std::lround(static_cast<float>(font_size) * k));
    return layout_text(Font::ui(), text, px, layout.size * k, alignment, wrap);
}

void Text::build(DrawList& list, const UiLayout& layout, const vec4& tint) const {
    if (text.empty()) return;
    float k = layout.pixel_scale();
    if (k <= 0.f) return;
    TextLayout l = layout_in(layout);
    vec4 c = draw_color(tint);
    vec2 origin = layout.local_min();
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
