/*
 * Plays a set of clips through the audio source on the same object. The handlers differ only in
 * the clip and volume they choose; all of them go through one_shot, which holds the mute test and
 * the source lookup. A new sound should take the same route, or it would ignore the mute.
 */
#include "game/audio_ui/PlayFX.h"

#include "engine/core/random.h"
#include "game/session/game_manager1.h"

namespace game {

void PlayFX::one_shot(const engine::ClipRef& c, float volume) {
    // Tested when a sound is requested, so a sound asked for while muted is dropped, not played
    // later.
    if (GameManager1::isSoundMute) return;
    if (auto* source = get_component<engine::AudioSource>()) source->play_one_shot(c, volume);
}

void PlayFX::GameStart() { one_shot(gamestart, 1.f); }
// coins_increased calls this too, so a change of clip or volume alters both cues.
void PlayFX::Click() { one_shot(click, 0.3f); }
void PlayFX::play_btn_pressed() { one_shot(play_sound, 0.3f); }
void PlayFX::play_air_strike_sound() { one_shot(air_strike_sound, 1.f); }
void PlayFX::play_request_air_strike() { one_shot(request_air_strike, 1.f); }
void PlayFX::play_open_fire_sound() { one_shot(open_fire, 1.f); }
void PlayFX::play_mission_accomplish_sound() { one_shot(mission_accomplish, 1.f); }
void PlayFX::play_under_heavy_fire() { one_shot(under_heavy_fire, 1.f); }

void PlayFX::play_player_killed_sound() {
    // An empty list has no valid index to draw, so this return has to come before the random pick.
    if (player_killed.empty()) return;
    // With three clips this asks for range(0, 3); the index stays within 0 to 2 because the upper
    // bound is excluded.
    one_shot(player_killed[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(player_killed.size())))],
             1.f);
}

VARNOK_REGISTER(PlayFX) {
    reg.field("gamestart", &PlayFX::gamestart)
        .field("click", &PlayFX::click)
        .field("air_strike_sound", &PlayFX::air_strike_sound)
        .field("request_air_strike", &PlayFX::request_air_strike)
        .field("open_fire", &PlayFX::open_fire)
        .field("mission_accomplish", &PlayFX::mission_accomplish)
        .field("under_heavy_fire", &PlayFX::under_heavy_fire)
        .field("player_killed", &PlayFX::player_killed)
        .field("play_sound", &PlayFX::play_sound)
        .handler("GameStart", &PlayFX::GameStart)
        .handler("Click", &PlayFX::Click)
        .handler("coins_increased", &PlayFX::coins_increased)
        .handler("play_btn_pressed", &PlayFX::play_btn_pressed)
        .handler("play_air_strike_sound", &PlayFX::play_air_strike_sound)
        .handler("play_request_air_strike", &PlayFX::play_request_air_strike)
        .handler("play_open_fire_sound", &PlayFX::play_open_fire_sound)
        .handler("play_mission_accomplish_sound", &PlayFX::play_mission_accomplish_sound)
        .handler("play_under_heavy_fire", &PlayFX::play_under_heavy_fire)
        .handler("play_player_killed_sound", &PlayFX::play_player_killed_sound);
}

}  // namespace game
