/*
 * Copies the saved mute settings into static flags that can be read without an instance.
 */
#include "game/session/game_manager1.h"

#include "game/shared/profile_keys.h"

namespace game {

float GameManager1::sound_volume = 0.f;
float GameManager1::music_volume = 0.f;
bool GameManager1::isMusicMute = false;
bool GameManager1::isSoundMute = false;
bool GameManager1::make_weapon_selection = false;

void GameManager1::awake() {
    // With nothing saved, the default is unmuted, so the flag comes out false.
    isMusicMute = profile::get(profile::Music, profile::unmuted) == profile::muted;
    isSoundMute = profile::get(profile::Sound, profile::unmuted) == profile::muted;
}

VARNOK_REGISTER(GameManager1) {}

}  // namespace game
