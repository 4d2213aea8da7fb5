/*
 * Maps a pointer position to a value and a value to anchors. Presses and drags become a 0..1
 * fraction that passes through set_normalized_value() to set_value(), which constrains it, moves
 * the rects, then calls the bindings. Setting without notifying shares that path but stops before
 * the bindings.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
int axis_of(SliderDirection d) {
    return d == SliderDirection::left_to_right || d == SliderDirection::right_to_left ? 0 : 1;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::right_to_left || d == SliderDirection::top_to_bottom;
}
}  // namespace

void Slider::awake() {
    value = constrained(value);
    refresh_visuals();
}

float Slider::constrained(float v) const {
    // The limits may be given in either order: min 10 and max 0 still clamp to 0..10, while the
    // fraction runs from 10 down to 0.
    float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = glm::clamp(v, lo, hi);
    return whole_numbers ? std::round(v) : v;
}

void Slider::set_value_without_notify(float v) {
    value = constrained(v);
    refresh_visuals();
}

void Slider::set_value(float v) {
    float before = value;
    set_value_without_notify(v);
    if (value == before) return;
    // Looping over a copy lets a binding edit on_value_changed while it is being called.
    auto bindings = on_value_changed;
    for (auto& b : bindings) b.invoke(Value(value));
}

float Slider::normalized_value() const {
    // Equal limits would divide by zero below.
    if (max_value == min_value) return 0.f;
    return glm::clamp((value - min_value) / (max_value - min_value), 0.f, 1.f);
}

void Slider::set_normalized_value(float t) { set_value(min_value + (max_value - min_value) * glm::clamp(t, 0.f, 1.f)); }

void Slider::refresh_visuals() {
    float t = normalized_value();
    int axis = axis_of(direction);
    bool rev = reversed(direction);
    if (auto* fill = fill_rect.get()) {
        // At t = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed; the other axis is left
        // alone.
        fill->anchor_min[axis] = rev ? 1.f - t : 0.f;
        fill->anchor_max[axis] = rev ? 1.f : t;
    }
    if (auto* handle = handle_rect.get()) handle->anchor_min[axis] = handle->anchor_max[axis] = rev ? 1.f - t : t;
}

void Slider::set_from_pointer(vec2 screen) {
    auto* rt = get_component<RectTransform>();
    if (!rt || !interactable) return;
    UiLayout l = rt->layout();
    int axis = axis_of(direction);
    if (l.size[axis] <= 0.f) return;
    // With size 200 and local_min -100, a point at 50 gives 0.75, or 0.25 when reversed. Points
    // beyond the rect are clamped later.
    float t = (l.local_point(screen)[axis] - l.local_min()[axis]) / l.size[axis];
    set_normalized_value(reversed(direction) ? 1.f - t : t);
}

void Slider::pointer_down(const PointerEvent& e) { set_from_pointer(e.position); }

void Slider::drag(const PointerEvent& e) { set_from_pointer(e.position); }

VARNOK_REGISTER(Slider) {
    reg.field("min", &Slider::min_value)
        .field("max", &Slider::max_value)
        .field("value", &Slider::value)
        .field("whole_numbers", &Slider::whole_numbers)
        .field("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .field("fill_rect", &Slider::fill_rect)
        .field("handle_rect", &Slider::handle_rect)
        .field("on_value_changed", &Slider::on_value_changed)
        .handler("set_value", &Slider::set_value);
}

}  // namespace engine
