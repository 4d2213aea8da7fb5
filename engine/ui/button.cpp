#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool Button::pressed() const { return World::exists() && pressed_frame_ == time().frame_count; }

bool Button::released() const { return World::exists() && released_frame_ == time().frame_count; }

bool Button::can_act(const char* what) const {
    const char* why = !game_object().active_in_hierarchy() ? "its object is inactive"
                      : !enabled()                         ? "it is disabled"
                      : !interactable                      ? "it is not interactable"
                                                           : nullptr;
    if (!why) return true;
    log(std::string("button '") + game_object().path() + "' cannot be " + what + ": " + why);
    return false;
}

void Button::go_down() {
    if (holders_++ > 0) return;
    pressed_frame_ = ui_edge_frame();
    for (auto& b : on_down) b.invoke();
}

void Button::go_up(bool call_bindings) {
    if (holders_ == 0) return;
    if (--holders_ > 0) return;
    released_frame_ = ui_edge_frame();
    if (call_bindings)
        for (auto& b : on_up) b.invoke();
}

void Button::click() {
    // A binding may switch this button's panel off; the rest still run, as the
    // list was bound as one.
    auto bindings = on_click;
    for (auto& b : bindings) b.invoke();
}

bool Button::press() {
    if (!can_act("pressed")) return false;
    go_down();
    go_up(true);
    click();
    return true;
}

bool Button::hold() {
    if (script_hold_) return true;
    if (!can_act("held")) return false;
    script_hold_ = true;
    go_down();
    return true;
}

void Button::release() {
    if (!script_hold_) return;
    script_hold_ = false;
    go_up(true);
}

vec4 Button::state_tint() const {
    if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (held()) return {0.78f, 0.78f, 0.78f, 1.f};
    return vec4{1.f};
}

void Button::pointer_down(const PointerEvent& e) {
    if (!interactable || std::find(touches_.begin(), touches_.end(), e.touch_id) != touches_.end()) return;
    touches_.push_back(e.touch_id);
    go_down();
}

void Button::pointer_up(const PointerEvent& e) {
    // Only a touch that held the button down may click it; one that went down
    // while it could not be pressed, or was let go when it was hidden, may not.
    up_may_click_ = std::erase(touches_, e.touch_id) > 0;
    if (up_may_click_) go_up(true);
}

void Button::pointer_click(const PointerEvent&) {
    if (interactable && up_may_click_) click();
    up_may_click_ = false;
}

void Button::on_disable() {
    // A hidden button lets go at once; nothing is told, as no finger came up.
    if (holders_ > 0) released_frame_ = ui_edge_frame();
    holders_ = 0;
    script_hold_ = false;
    touches_.clear();
}

VARNOK_REGISTER(Button) {
    reg.field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click)
        .field("on_down", &Button::on_down)
        .field("on_up", &Button::on_up)
        .handler("press", &Button::press)
        .handler("hold", &Button::hold)
        .handler("release", &Button::release);
}

}  // namespace engine
