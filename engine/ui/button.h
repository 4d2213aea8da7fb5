#pragma once
// A button: a tap invokes its click bindings; while a touch (or a script) holds
// it down it reports held every frame, for hold-to-fire controls. The picture on
// the same object darkens while held and when the button is not interactable.
#include <cstdint>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::vector<Binding> on_click;
    std::vector<Binding> on_down;  // when it goes down
    std::vector<Binding> on_up;    // when it comes up

    // Went down, is down, came up: a press or release made between frames or by
    // a touch shows in the next frame's state; one made during a frame's update
    // shows in the frame after.
    bool pressed() const;
    bool held() const { return holders_ > 0; }
    bool released() const;

    // A tap as if by a finger: down, up and click. False (with a log line) when
    // the button is inactive, disabled or not interactable.
    bool press();
    // Holds the button down until release() (the script's fire button).
    bool hold();
    void release();

    // Colour multiplier for the button's picture.
    vec4 state_tint() const;

    bool takes_presses() const override { return true; }
    void pointer_down(const PointerEvent&) override;
    void pointer_up(const PointerEvent&) override;
    void pointer_click(const PointerEvent&) override;
    void on_disable() override;

private:
    bool can_act(const char* what) const;
    void go_down();
    void go_up(bool call_bindings);
    void click();

    int holders_ = 0;
    std::vector<int> touches_;  // touches holding it down
    bool script_hold_ = false;
    bool up_may_click_ = false;
    std::int64_t pressed_frame_ = -1;
    std::int64_t released_frame_ = -1;
};

}  // namespace engine
