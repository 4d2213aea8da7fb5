/*
 * Sends the echo clip through the audio source as a one-shot at the set volume, or does nothing if
 * either is unset.
 */
#include "game/session/shot_echo.h"

#include "engine/audio/audio_source.h"

namespace game {

void shot_echo::play_shot_echo() {
    if (echo && audio) audio->play_one_shot(echo, volume);
}

VARNOK_REGISTER(shot_echo) {
    reg.field("echo", &shot_echo::echo)
        .field("volume", &shot_echo::volume)
        .field("audio", &shot_echo::audio)
        .handler("play_shot_echo", &shot_echo::play_shot_echo);
}

}  // namespace game
