#pragma once
// UTF-8 text in its rect, in DejaVu Sans; lines wrap at the rect's width.
// Right-to-left text comes already shaped and in display order.
#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    int font_size = 24;  // canvas units
    TextAlignment alignment = TextAlignment::upper_left;
    bool wrap = true;

    // The text laid out in its rect as it will be drawn (screen pixels from the
    // rect's bottom-left corner).
    TextLayout layout_in(const UiLayout& layout) const;
    void build(DrawList& list, const UiLayout& layout, const vec4& tint) const override;
};

}  // namespace engine
