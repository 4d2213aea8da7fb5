#pragma once
// A screen-space canvas: its rect is the whole screen, measured in units of a
// reference resolution (1280 x 720) scaled to the screen by width, height or a
// blend of both (match 1 = height), never cutting the reference's width. Later
// canvases and higher sort orders draw on top.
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
    int sort_order = 0;

    Canvas();
    ~Canvas() override;

    // Screen pixels per reference unit for a screen size (the current screen by default).
    float scale_factor() const;
    float scale_factor(vec2 screen) const;
    UiLayout root_layout() const;
    // True for a canvas with no canvas above it.
    bool is_root() const;

    // Enabled root canvases of active objects, bottom first (sort order, then creation).
    static std::vector<Canvas*> drawing_order();
};

}  // namespace engine
