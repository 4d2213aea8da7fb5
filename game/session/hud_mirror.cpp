/*
 * Compares the stored setting with the current layout on each call and, when they differ, flips
 * the rects of all descendants; this object's own rect stays as it is.
 */
#include "game/session/hud_mirror.h"

#include "engine/ui/rect_transform.h"
#include "game/shared/profile_keys.h"

namespace game {

void hud_mirror::follow_setting() {
    const bool want = profile::get(profile::left_handed, 0) == 1;
    if (want == mirrored_) return;
    for (engine::GameObject* child : game_object().transform().children()) mirror(*child);
    mirrored_ = want;
}

void hud_mirror::mirror(engine::GameObject& o) {
    // Mirroring twice gives the authored layout back, so one operation serves both ways.
    if (auto* r = o.get_component<engine::RectTransform>()) {
        // Saved because the next line overwrites it: anchors 0.7 to 1.0 become 0.0 to 0.3, and an
        // offset of -40 becomes 40.
        const float min_x = r->anchor_min.x;
        r->anchor_min.x = 1.f - r->anchor_max.x;
        r->anchor_max.x = 1.f - min_x;
        r->pivot.x = 1.f - r->pivot.x;
        engine::vec2 p = r->current_anchored_position();
        r->set_anchored_position({-p.x, p.y});
    }
    for (engine::GameObject* child : o.transform().children()) mirror(*child);
}

VARNOK_REGISTER(hud_mirror) {}

}  // namespace game
