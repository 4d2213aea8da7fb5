#pragma once
// Rectangle layout for UI objects. A rect sits in its parent's rect by its
// anchors (fractions of the parent's size), pivot and anchored position, with
// size_delta added to the anchored span; sizes are in canvas reference units.
// The object's Transform carries the anchored position (local x, y), a scale
// about the pivot and a turn about Z, so motion helpers can animate it either way.
#include "engine/core/object.h"
#include "engine/render/draw_list.h"

#include <glm/mat3x3.hpp>

namespace engine {

class Canvas;

// Where a rect ends up: its own space (origin at the pivot, canvas units) to screen pixels.
struct UiLayout {
    glm::mat3 to_screen{1.f};
    vec2 size{0.f};
    vec2 pivot{0.5f};
    vec2 local_min() const { return -pivot * size; }
    vec2 local_max() const { return (vec2{1.f} - pivot) * size; }
    // Screen point of an own-space point.
    vec2 screen_point(vec2 local) const { return vec2(to_screen * glm::vec3(local, 1.f)); }
    // Own-space point of a screen point.
    vec2 local_point(vec2 screen) const { return vec2(glm::inverse(to_screen) * glm::vec3(screen, 1.f)); }
    // Axis-aligned screen bounds of the rect.
    PixelRect screen_rect() const;
    bool contains(vec2 screen) const;
    // Screen pixels per canvas unit along the rect's own y axis.
    float pixel_scale() const;
    // The same rect grown by `by` own-space units on each side (x: left and
    // right, y: bottom and top), in the same place.
    UiLayout grown(vec2 by) const;
    // The layout of a child rect placed in this one.
    UiLayout child(vec2 anchor_min, vec2 anchor_max, vec2 pivot, vec2 anchored_position, vec2 size_delta,
                   const Transform& child_transform) const;
};

class RectTransform : public Component {
public:
    vec2 anchor_min{0.5f};
    vec2 anchor_max{0.5f};
    vec2 pivot{0.5f};
    vec2 anchored_position{0.f};  // also the Transform's local x and y; see current_anchored_position
    vec2 size_delta{100.f};

    void awake() override;

    // The anchored position as last set through either this field or the Transform.
    vec2 current_anchored_position() const;
    void set_anchored_position(vec2 p);
    // Makes the field and the Transform agree (the UI system does this every frame).
    void sync_position();

    // The rect's layout under its canvas (or the screen when there is none).
    UiLayout layout() const;
    // Screen pixels, origin bottom-left.
    PixelRect rect() const;
    vec2 size() const { return layout().size; }
    // The canvas this rect is drawn on; null when it has none.
    Canvas* canvas() const;

private:
    vec2 synced_{0.f};
};

// The layout an object's rect gets: its RectTransform's, or for an object
// without one (or a canvas) the layout it passes to its children.
UiLayout ui_layout_of(const GameObject& object);

}  // namespace engine
