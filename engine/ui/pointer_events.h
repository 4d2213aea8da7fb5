#pragma once
// Pointer events the UI system sends to widgets. A touch that goes down on a
// raycast-target graphic presses the nearest handler at or above it that takes
// presses, and drags the nearest one that takes drags; once a drag starts on a
// different handler than the pressed one, the press is released without a click.
#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
    int touch_id = 0;
    vec2 position{0.f};        // screen pixels, origin bottom-left
    vec2 delta{0.f};           // movement since the last event of this touch
    vec2 press_position{0.f};  // where the touch went down
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool takes_presses() const { return false; }
    virtual bool takes_drags() const { return false; }
    // False: dragging starts with the first movement instead of after a few pixels.
    virtual bool uses_drag_threshold() const { return true; }
    virtual void pointer_down(const PointerEvent&) {}
    virtual void pointer_up(const PointerEvent&) {}
    virtual void pointer_click(const PointerEvent&) {}
    virtual void begin_drag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void end_drag(const PointerEvent&) {}
};

}  // namespace engine
