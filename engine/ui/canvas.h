#pragma once
// A screen-space canvas: its rect is the screen's safe area (the whole screen
// less what a notch or punch-hole takes), measured in units of a reference
// resolution (1280 x 720) scaled to it by width, height or a blend of both
// (match 1 = height), never cutting the reference's width. Later canvases and
// higher sort orders draw on top.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
public:
    vec2 reference_resolution{1280.f, 720.f};
    float match = 1.f;  // 0 = match width, 1 = match height
    // The reference width always fits: on a screen narrower than the reference's
    // aspect the canvas is scaled by width whatever the match.
    bool keep_reference_width = true;
    // Lay out inside the safe area. Pictures stretched across the whole canvas
    // (backgrounds, dimmers, bars) still reach the screen's edges; see UiSystem.
    bool fit_safe_area = true;
    int sort_order = 0;

    Canvas();
    ~Canvas() override;

    // Screen pixels per reference unit for the size laid out in (the current
    // safe area by default).
    float scale_factor() const;
    float scale_factor(vec2 laid_out_size) const;
    UiLayout root_layout() const;
    // Canvas units from each side of the root rect out to the screen's edge:
    // x = left and right, y = bottom and top (zero without fit_safe_area).
    vec2 bleed() const;
    // The part of the screen canvases lay out in: the safe area made the same on
    // opposite sides, so a canvas stays centred on the screen (where the aim is)
    // and nothing jumps when the phone is turned the other way up.
    static PixelRect safe_rect();
    // True for a canvas with no canvas above it.
    bool is_root() const;

    // Enabled root canvases of active objects, bottom first (sort order, then creation).
    static std::vector<Canvas*> drawing_order();
};

}  // namespace engine
