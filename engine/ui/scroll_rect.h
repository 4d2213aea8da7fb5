#pragma once
// A scrolled view: dragging anywhere on it moves its content rect along the
// allowed axes, kept from leaving the view empty; children are clipped to the
// view. Drag bindings tell the game when a drag starts, moves and ends.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    bool clip = true;  // draw and hit children only inside the view
    std::vector<Binding> on_begin_drag;
    std::vector<Binding> on_drag;
    std::vector<Binding> on_end_drag;

    bool dragging() const { return dragging_; }
    // Moves the content by a screen-pixel offset, as a drag would.
    void scroll_by_pixels(vec2 delta);

    bool takes_drags() const override { return true; }
    void begin_drag(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void end_drag(const PointerEvent& e) override;
    void on_disable() override { dragging_ = false; }
    // Content moved by code (a scroll to a chosen item) is held inside the view too,
    // after the frame's updates: at an end it stops where the view is still full.
    void late_update() override;

private:
    bool dragging_ = false;
};

}  // namespace engine
