/*
 * Plays one clip at full volume through the audio source on the same object, and does nothing when
 * there is no source.
 */
#include "game/audio_ui/play_fx.h"

namespace game {

void play_fx::play_click_sound() {
    if (auto* source = get_component<engine::AudioSource>()) source->play_one_shot(click_sound, 1.f);
}

void play_fx::Click() { play_click_sound(); }

VARNOK_REGISTER(play_fx) {
    reg.field("click_sound", &play_fx::click_sound)
        .handler("play_click_sound", &play_fx::play_click_sound)
        .handler("Click", &play_fx::Click);
}

}  // namespace game
