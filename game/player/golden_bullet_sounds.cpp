/*
 * Plays the shot, flight and hit sounds through one audio source, each on a message sent by name.
 * The hit comes last: it cuts off whatever is playing and schedules the source's object for
 * removal.
 */
#include "game/player/golden_bullet_sounds.h"

#include "engine/core/world.h"

namespace game {

namespace {
constexpr float kHitSoundFor = 0.5f;
}

void golden_bullet_sounds::start() {
    if (audio_player && audio_player->game_object().transform().parent())
        audio_player->game_object().transform().set_parent(nullptr);
}

void golden_bullet_sounds::play_fire_sound() {
    if (audio_player) audio_player->play_one_shot(bullet_fire_sound, 1.f);
}

void golden_bullet_sounds::play_moving_sound() {
    if (audio_player) audio_player->play_one_shot(bullet_moving_sound, 1.f);
}

void golden_bullet_sounds::play_hit_sound() {
    // If the source is gone or was not set, one on the bullet itself is used, and then the
    // bullet's object is what goes after 0.5 s.
    if (!audio_player) audio_player = get_component<engine::AudioSource>();
    if (!audio_player) return;
    if (audio_player->is_playing()) {
        audio_player->clip = {};
        audio_player->stop();
    }
    audio_player->loop = false;
    audio_player->play_one_shot(bullet_hit_sound, 1.f);
    // A detached source no longer goes with the bullet, so it has to be removed here.
    engine::destroy(&audio_player->game_object(), kHitSoundFor);
}

VARNOK_REGISTER(golden_bullet_sounds) {
    reg.field("audio_player", &golden_bullet_sounds::audio_player)
        .field("bullet_fire_sound", &golden_bullet_sounds::bullet_fire_sound)
        .field("bullet_moving_sound", &golden_bullet_sounds::bullet_moving_sound)
        .field("bullet_hit_sound", &golden_bullet_sounds::bullet_hit_sound)
        .handler("play_fire_sound", &golden_bullet_sounds::play_fire_sound)
        .handler("play_moving_sound", &golden_bullet_sounds::play_moving_sound)
        .handler("play_hit_sound", &golden_bullet_sounds::play_hit_sound);
}

}  // namespace game
