#include "game/session/hit_marker.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/shared/player_feedback.h"

namespace game {

namespace {
constexpr const char* kSprites[] = {"hud_icons:hit_body", "hud_icons:hit_head", "hud_icons:hit_kill"};
constexpr const char* kNames[] = {"body", "head", "kill"};
// Sizes in the marker's own rect: a head shot and a kill read bigger than a body hit.
constexpr float kScale[] = {0.8f, 1.15f, 1.3f};
}  // namespace

void hit_marker::start() {
    if (marker) marker->game_object().set_active(false);
}

void hit_marker::show_hit_marker(int kind) {
    kind = std::clamp(kind, 0, 2);
    engine::world().emit("hit_marker", {{"hit", kNames[kind]}});
    if (marker) {
        marker->sprite = kSprites[kind];
        // Body hits white; a head shot gold; a kill in the palette's foe colour.
        marker->color = kind == body   ? engine::vec4{1.f}
                        : kind == head ? engine::vec4{1.f, 0.85f, 0.1f, 1.f}
                                       : feedback::foe_colour();
        marker->transform().set_local_scale({kScale[kind], kScale[kind], 1.f});
        marker->game_object().set_active(true);
        left_ = show_seconds;
    }
    const engine::ClipRef& clip = kind == body ? body_sound : kind == head ? head_sound : kill_sound;
    if (audio && clip) audio->play_one_shot(clip);
    if (kind == kill) {
        feedback::vibrate(feedback::kKillStrength, feedback::kKillSeconds);
        if (kill_count_pop) kill_count_pop->play("kill_pop");
    }
}

void hit_marker::update() {
    if (left_ <= 0.f || !marker) return;
    // Real time: a kill-cam's slow motion should not hold the mark on screen.
    left_ -= engine::time().unscaled_delta_time;
    auto& c = marker->color;
    c.a = std::clamp(left_ / show_seconds * 2.f, 0.f, 1.f);
    if (left_ <= 0.f) marker->game_object().set_active(false);
}

VARNOK_REGISTER(hit_marker) {
    reg.field("marker", &hit_marker::marker)
        .field("audio", &hit_marker::audio)
        .field("body_sound", &hit_marker::body_sound)
        .field("head_sound", &hit_marker::head_sound)
        .field("kill_sound", &hit_marker::kill_sound)
        .field("kill_count_pop", &hit_marker::kill_count_pop)
        .field("show_seconds", &hit_marker::show_seconds)
        .handler("show_hit_marker", &hit_marker::show_hit_marker);
}

}  // namespace game
