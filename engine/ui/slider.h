#pragma once
// A slider: a value between min and max set by pressing or dragging along its
// rect; each change calls the change bindings with the new value. An optional
// fill rect and handle rect follow the value.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr const char* const kNames[] = {"left_to_right", "right_to_left", "bottom_to_top", "top_to_bottom"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

class Slider : public Component, public PointerHandler {
public:
    float min_value = 0.f;  // "min" in scene data
    float max_value = 1.f;  // "max"
    float value = 0.f;
    bool whole_numbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::left_to_right;
    Ref<RectTransform> fill_rect;
    Ref<RectTransform> handle_rect;
    std::vector<Binding> on_value_changed;  // called with the value (a float)

    void awake() override;

    // Clamps (and rounds, for whole numbers); calls the bindings when the value changed.
    void set_value(float v);
    void set_value_without_notify(float v);
    // 0 at min, 1 at max.
    float normalized_value() const;
    void set_normalized_value(float t);
    // Moves the fill and handle rects to the value (also after direct writes to `value`).
    void refresh_visuals();

    bool takes_presses() const override { return true; }
    bool takes_drags() const override { return true; }
    bool uses_drag_threshold() const override { return false; }
    void pointer_down(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;

private:
    float constrained(float v) const;
    void set_from_pointer(vec2 screen);
};

}  // namespace engine
