#include "game/audio_ui/rtl_mirror.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"

namespace game {

namespace {

void mirror(engine::RectTransform& r) {
    const float lo = r.anchor_min.x, hi = r.anchor_max.x;
    r.anchor_min.x = 1.f - hi;
    r.anchor_max.x = 1.f - lo;
    r.pivot.x = 1.f - r.pivot.x;
    engine::vec2 p = r.current_anchored_position();
    p.x = -p.x;
    r.set_anchored_position(p);
}

engine::TextAlignment flipped(engine::TextAlignment a) {
    using A = engine::TextAlignment;
    switch (a) {
        case A::upper_left: return A::upper_right;
        case A::upper_right: return A::upper_left;
        case A::middle_left: return A::middle_right;
        case A::middle_right: return A::middle_left;
        case A::lower_left: return A::lower_right;
        case A::lower_right: return A::lower_left;
        default: return a;
    }
}

void mirror_object(engine::GameObject& o) {
    if (auto* r = o.get_component<engine::RectTransform>()) mirror(*r);
    if (auto* text = o.get_component<engine::Text>()) {
        text->alignment = flipped(text->alignment);
        // An arrow on its own points the way it leads, which turns with the layout.
        if (text->text == "<") text->text = ">";
        else if (text->text == ">") text->text = "<";
    }
    if (auto* image = o.get_component<engine::Image>(); image && image->fill_method == engine::FillMethod::horizontal)
        image->fill_origin = 1 - image->fill_origin;
}

// Mirrors the children of `t` in its box; deep, their own children too, leaving
// the inside of an object with its own mirror to that mirror.
void mirror_children(engine::Transform& t, bool deep) {
    for (int i = 0; i < t.child_count(); ++i) {
        engine::GameObject* child = t.child(i);
        mirror_object(*child);
        if (deep && !child->get_component<rtl_mirror>()) mirror_children(child->transform(), true);
    }
}

}  // namespace

void rtl_mirror::on_enable() {
    const bool want = local::language() == local::right_to_left_language;
    if (want == mirrored_) return;
    mirror_children(transform(), whole_tree);
    mirrored_ = want;
}

VARNOK_REGISTER(rtl_mirror) {
    reg.field("whole_tree", &rtl_mirror::whole_tree).handler(msg::refresh_language.name(), &rtl_mirror::on_enable);
}

}  // namespace game
