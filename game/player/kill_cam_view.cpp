#include "game/player/kill_cam_view.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/player/golden_effect_controller.h"
#include "game/shared/names.h"

namespace game {

void kill_cam_view::awake() {
    for (engine::GameObject* o : engine::world().find_all_with_tag(tags::kill_cam_hidden)) {
        // A canvas is switched off, not its object: its buttons keep a finger (or a
        // script) that holds them, and the HUD takes up again where it was.
        auto* canvas = o->get_component<engine::Canvas>();
        if (!canvas || !canvas->enabled()) continue;
        canvas->set_enabled(false);
        hidden_.push_back(engine::Ref<engine::Component>(canvas));
    }
    if (head_shot_text) head_shot_text->set_active(false);
    engine::world().emit("kill_cam", {{"state", "started"}, {"hidden", hidden_.size()}});
}

void kill_cam_view::late_update() {
    auto& t = transform();
    if (arrived_) {
        // Flying home, the view stays on the point struck.
        if (has_target_ && target_ != t.position()) t.look_at(target_);
        return;
    }
    auto* parent = t.parent();
    auto* flight = parent ? parent->get_component<golden_effect_controller>() : nullptr;
    if (!flight) return;
    target_ = flight->final_target;
    has_target_ = true;
    if (flight->speed_lerper <= frame_from || target_ == t.position()) return;
    // Over the last part of the flight the view turns from the clip's swing to
    // the point the round will strike, so the impact is framed as it comes.
    const float w = std::clamp((flight->speed_lerper - frame_from) / (1.f - frame_from), 0.f, 1.f);
    const float eased = w * w * (3.f - 2.f * w);
    const engine::quat swing = t.rotation();
    t.look_at(target_);
    t.set_rotation(engine::slerp(swing, t.rotation(), eased));
}

void kill_cam_view::start_backing(engine::Ref<engine::GameObject>) {
    arrived_ = true;
    if (head_shot_ && head_shot_text) head_shot_text->set_active(true);
    engine::world().emit("kill_cam", {{"state", "impact"}, {"head_shot", head_shot_}});
}

void kill_cam_view::on_destroy() {
    int shown = 0;
    for (auto& c : hidden_)
        if (c) c->set_enabled(true), ++shown;
    hidden_.clear();
    if (engine::World::exists()) engine::world().emit("kill_cam", {{"state", "ended"}, {"shown", shown}});
}

VARNOK_REGISTER(kill_cam_view) {
    reg.field("frame_from", &kill_cam_view::frame_from)
        .field("head_shot_text", &kill_cam_view::head_shot_text)
        .handler("start_backing", &kill_cam_view::start_backing);
}

}  // namespace game
