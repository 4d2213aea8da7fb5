#include "game/audio_ui/play_fx.h"

namespace game {

void play_fx::play_click_sound() {
    if (auto* source = get_component<engine::AudioSource>()) source->play_one_shot(click_sound, 1.f);
}

// "Click" is PlayFX's, which shares the camera: answered here too, every menu
// click played twice.
VARNOK_REGISTER(play_fx) {
    reg.field("click_sound", &play_fx::click_sound).handler("play_click_sound", &play_fx::play_click_sound);
}

}  // namespace game
