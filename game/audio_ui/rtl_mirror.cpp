#include "game/audio_ui/rtl_mirror.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shared/local_number.h"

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

}  // namespace

void rtl_mirror::on_enable() {
    const bool want = local::language() == local::right_to_left_language;
    if (want == mirrored_) return;
    auto& t = transform();
    for (int i = 0; i < t.child_count(); ++i) {
        engine::GameObject* child = t.child(i);
        if (auto* r = child->get_component<engine::RectTransform>()) mirror(*r);
        if (auto* text = child->get_component<engine::Text>()) text->alignment = flipped(text->alignment);
    }
    mirrored_ = want;
}

VARNOK_REGISTER(rtl_mirror) {}

}  // namespace game
