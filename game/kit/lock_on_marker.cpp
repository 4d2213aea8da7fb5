/*
 * Each late_update asks seeking_launcher whether a marker may show at all, picks the object to
 * mark, projects it to the screen and then places, scales and switches on the picture. Failing any
 * of these steps leads to hide. Both outcomes go through set_state, which remembers what is shown
 * and emits an event when it changes.
 */
#include "game/kit/lock_on_marker.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/kit/WeaponLauncher.h"
#include "game/session/in_game_gui.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

void lock_on_marker::start() {
    gui_ = tagged_component<InGameGUI>(tags::ingamegui);
    hide();
}

// Gives the launcher only while its lock may be drawn, and null otherwise, so late_update needs a
// single test. An unset gui_ or hud_panel does not block the marker.
WeaponLauncher* lock_on_marker::seeking_launcher() const {
    if (!launcher || !launcher->active_in_hierarchy()) return nullptr;  // put away
    auto* l = launcher->get_component<WeaponLauncher>();
    if (!l || !l->enabled() || !l->Seeker || !l->ShowHUD) return nullptr;
    if (l->is_rocket_launcher && l->rockets_remaining <= 0) return nullptr;  // nothing left to send after it
    if (gui_ && gui_->Mode != PlayMode::playing) return nullptr;
    if (hud_panel && !hud_panel->active_in_hierarchy()) return nullptr;
    return l;
}

namespace {
const char* state_name(lock_on_marker::State s) {
    switch (s) {
        case lock_on_marker::State::waiting: return "waiting";
        case lock_on_marker::State::locked: return "locked";
        default: return "hidden";
    }
}
}  // namespace

void lock_on_marker::set_state(State s, engine::GameObject* on) {
    // One event per change, so a run's events show what the player was shown.
    if (s == state_ && on == marked_.get()) return;
    state_ = s;
    marked_ = on;
    engine::world().emit_with("lock_marker", [&]() -> nlohmann::json {
        return {{"state", state_name(s)}, {"target", on ? on->path() : std::string()}};
    });
}

void lock_on_marker::hide() {
    set_state(State::hidden, nullptr);
    if (marker && marker->active_self()) marker->set_active(false);
}

void lock_on_marker::late_update() {
    auto* l = seeking_launcher();
    engine::GameObject* on = nullptr;
    // A held lock comes before a mere candidate, so the marker stays on the locked target even
    // when the seeker sees another.
    if (l) on = l->target ? l->target.get() : l->lock_candidate.get();
    auto* cam = engine::Camera::main();
    auto* rect = marker ? marker->get_component<engine::RectTransform>() : nullptr;
    if (!on || !cam || !rect) {
        hide();
        return;
    }
    const engine::vec3 screen = cam->world_to_screen_point(on->transform().position());
    if (screen.z <= cam->near_clip) {  // behind the view
        hide();
        return;
    }
    // Has to come before the picture and the scale are chosen, since both read state_.
    set_state(l->target ? State::locked : State::waiting, on);
    if (auto* picture = marker->get_component<engine::Image>())
        picture->sprite = state_ == State::locked ? l->TargetLockedTexture : l->TargetLockOnTexture;
    // The rect is anchored at its parent's bottom-left corner: place it in canvas units.
    auto* holder = marker->transform().parent();
    const engine::UiLayout parent = holder ? engine::ui_layout_of(*holder) : engine::UiLayout{};
    rect->anchor_min = rect->anchor_max = engine::vec2(0.f);
    rect->set_anchored_position(parent.local_point({screen.x, screen.y}) - parent.local_min());
    // The picture shrinks as the wait runs: with wait_scale 2 and progress 0.25 the scale is 1.75,
    // and it reaches 1 as the lock takes.
    const float s = state_ == State::locked ? 1.f : engine::lerp(wait_scale, 1.f, l->lock_progress());
    marker->transform().set_local_scale(engine::vec3(s, s, 1.f));
    if (!marker->active_self()) marker->set_active(true);
}

VARNOK_REGISTER(lock_on_marker) {
    reg.field("launcher", &lock_on_marker::launcher)
        .field("marker", &lock_on_marker::marker)
        .field("hud_panel", &lock_on_marker::hud_panel)
        .field("wait_scale", &lock_on_marker::wait_scale);
}

}  // namespace game
