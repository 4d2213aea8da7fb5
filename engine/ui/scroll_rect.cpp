/*
 * Moves a content rect by screen-pixel offsets and corrects each move so the content stays against
 * the view. Drags and the per-frame late_update both go through scroll_by_pixels, which clamps in
 * screen space and only then converts to the units of the content's parent.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
void call(const std::vector<Binding>& list) {
    // Iterating a copy keeps the loop valid if a binding changes the list.
    auto copy = list;
    for (auto& b : copy) b.invoke();
}

// How far a span must move to cover the view: a longer span may not leave a
// gap at either end, a shorter one stays inside.
float clamp_shift(float c_lo, float c_hi, float v_lo, float v_hi) {
    if (c_hi - c_lo >= v_hi - v_lo) {
        // Content at 80 to 380 over a view at 50 to 250 leaves a gap of 30 at the low end, so the
        // shift is -30.
        if (c_lo > v_lo) return v_lo - c_lo;
        if (c_hi < v_hi) return v_hi - c_hi;
    } else {
        if (c_lo < v_lo) return v_lo - c_lo;
        if (c_hi > v_hi) return v_hi - c_hi;
    }
    return 0.f;
}
}  // namespace

void ScrollRect::scroll_by_pixels(vec2 delta) {
    RectTransform* c = content.get();
    auto* view = get_component<RectTransform>();
    if (!c) return;
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    PixelRect v = view ? view->rect() : PixelRect{};
    PixelRect r = c->rect();
    // The clamp is measured on the bounds as they would be after the move, and its correction is
    // added to the requested delta.
    r.min += delta;
    r.max += delta;
    if (view) {
        if (horizontal) delta.x += clamp_shift(r.min.x, r.max.x, v.min.x, v.max.x);
        if (vertical) delta.y += clamp_shift(r.min.y, r.max.y, v.min.y, v.max.y);
    }
    // Screen pixels into the units of the content's parent rect.
    GameObject* parent = c->game_object().transform().parent();
    UiLayout pl = parent ? ui_layout_of(*parent) : UiLayout{};
    // An offset has no position, so only the 2x2 part is inverted. At 2 pixels per unit, 40 pixels
    // become 20 units.
    vec2 local = glm::inverse(glm::mat2(pl.to_screen)) * delta;
    c->set_anchored_position(c->current_anchored_position() + local);
}

void ScrollRect::late_update() {
    // A zero offset applies just the clamp; during a drag, each drag event clamps for itself.
    if (!dragging_) scroll_by_pixels(vec2{0.f});
}

void ScrollRect::begin_drag(const PointerEvent&) {
    dragging_ = true;
    call(on_begin_drag);
}

void ScrollRect::drag(const PointerEvent& e) {
    scroll_by_pixels(e.delta);
    call(on_drag);
}

void ScrollRect::end_drag(const PointerEvent&) {
    dragging_ = false;
    call(on_end_drag);
}

VARNOK_REGISTER(ScrollRect) {
    reg.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("clip", &ScrollRect::clip)
        .field("on_begin_drag", &ScrollRect::on_begin_drag)
        .field("on_drag", &ScrollRect::on_drag)
        .field("on_end_drag", &ScrollRect::on_end_drag);
}

}  // namespace engine
