#pragma once
// UTF-8 text in its rect, in DejaVu Sans; lines wrap at the rect's width.
// Arabic typed in logical order is shaped and reordered for display on its
// way to the screen; text that arrives already shaped is drawn as it is, its
// lines filled from the right.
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

    // `text` as it is drawn: shaped for display when it needs it.
    const std::string& display_text() const;
    // The text laid out in its rect as it will be drawn (screen pixels from the
    // rect's bottom-left corner). Laid out again only when the text, its size,
    // its box or its alignment changed, or the font's atlas was started afresh.
    const TextLayout& layout_in(const UiLayout& layout) const;
    void build(DrawList& list, const UiLayout& layout, const vec4& tint) const override;
    bool bleeds() const override { return false; }
    // How many times this text was laid out (a long text costs its layout once).
    int layouts_made() const { return layouts_made_; }

private:
    // Shaping runs when the text changes, not on every frame.
    mutable std::string shaped_from_;
    mutable std::string shaped_;
    // What the kept layout was made from.
    struct LayoutKey {
        std::string text;
        int pixel_size = 0;
        vec2 box{0.f};
        TextAlignment alignment = TextAlignment::upper_left;
        bool wrap = true;
        std::uint64_t font_trims = 0;
    };
    mutable LayoutKey laid_out_;
    mutable bool has_layout_ = false;
    mutable TextLayout layout_;
    mutable int layouts_made_ = 0;
};

// Breaks display-order right-to-left text into lines no wider than `width`
// pixels, the first words of each paragraph (its rightmost) on its first line.
std::string wrap_right_to_left(Font& font, std::string_view display, int pixel_size, float width);

}  // namespace engine
