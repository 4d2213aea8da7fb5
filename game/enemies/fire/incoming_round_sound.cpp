/*
 * Gives a projectile two sound moments. start() places the report where the round appears, and
 * update() measures the distance to the main camera until the round first comes within
 * `pass_distance`, then plays the passing sounds. The `passed_` flag keeps that second moment to
 * once per projectile.
 */
#include "game/enemies/fire/incoming_round_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace game {

void incoming_round_sound::start() {
    if (!fire_sound) return;
    // A rifle's report carries: full up to 30 m, then falling with distance.
    if (auto* o = engine::play_clip_at_point(fire_sound, transform().position(), fire_volume))
        if (auto* source = o->get_component<engine::AudioSource>()) source->min_distance = 30.f;
}

void incoming_round_sound::update() {
    if (passed_) return;
    auto* cam = engine::Camera::main();
    // Without a camera the pass stays open and is tried again next frame.
    if (!cam) return;
    const engine::vec3 here = transform().position();
    if (glm::distance(here, cam->transform().position()) > pass_distance) return;
    passed_ = true;
    if (!pass_sounds.empty()) {
        // The integer range leaves out its upper bound, so three clips give an index of 0, 1 or 2;
        // an empty list is ruled out above.
        const auto& whizz =
            pass_sounds[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(pass_sounds.size())))];
        if (whizz) engine::play_clip_at_point(whizz, here, 1.f);
    }
    if (crack_sound) engine::play_clip_at_point(crack_sound, here, 0.9f);
}

VARNOK_REGISTER(incoming_round_sound) {
    reg.field("fire_sound", &incoming_round_sound::fire_sound)
        .field("fire_volume", &incoming_round_sound::fire_volume)
        .field("pass_sounds", &incoming_round_sound::pass_sounds)
        .field("crack_sound", &incoming_round_sound::crack_sound)
        .field("pass_distance", &incoming_round_sound::pass_distance);
}

}  // namespace game
