/*
 * Each time the pop-up is enabled it plays its clip and starts a timer that hides it when the clip
 * ends. set_text then fills in the score, and for a miss it replaces both the clip and the timer.
 */
#include "game/player/on_enable_anim.h"

#include "engine/anim/animation.h"
#include "engine/render/text_mesh.h"
#include "game/shared/local_number.h"

namespace game {

engine::Routine hide_after_clip(engine::GameObject& popup, float seconds) {
    // The pop-up may be destroyed during the wait, so the routine keeps a handle and looks the
    // object up again afterwards.
    auto handle = popup.ref();
    co_await engine::wait_seconds(seconds);
    if (auto* o = handle.get()) o->set_active(false);
}

void on_enable_anim::awake() { anim = get_component<engine::Animation>(); }

void on_enable_anim::on_enable() { play_and_hide(anim_name); }

void on_enable_anim::play_and_hide(const std::string& clip) {
    if (!anim) return;
    anim->cross_fade(clip);
    hide_routine_ = start_routine(hide_after_clip(game_object(), anim->clip_length(clip)));
}

void on_enable_anim::set_text(int text) {
    if (!text_mesh) text_mesh = get_component<engine::TextMesh>();
    if (!text_mesh) return;
    if (text == 0) {
        if (anim) anim->stop();
        // The timer from on_enable is still running; left alone, it could hide the pop-up before
        // the "missed" clip has ended.
        stop_routine(hide_routine_);
        transform().set_local_rotation(engine::identity_rotation());
        play_and_hide("missed");
        text_mesh->text = "You have Missed";
    } else if (text > 10) {
        text_mesh->text = "bull's eye";
    } else {
        // Appended piece by piece: GCC 12 at -O3 warns falsely on "+" + std::string.
        std::string shown = "+";
        shown += local::number(text);
        shown += " Score";
        text_mesh->text = std::move(shown);
    }
}

VARNOK_REGISTER(on_enable_anim) {
    reg.field("anim_name", &on_enable_anim::anim_name)
        .field("text_mesh", &on_enable_anim::text_mesh)
        .handler("set_text", &on_enable_anim::set_text);
}

}  // namespace game
