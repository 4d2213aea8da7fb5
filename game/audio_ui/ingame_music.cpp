/*
 * Starts the object's audio source and swaps its clip on request; without a source, nothing plays.
 */
#include "game/audio_ui/ingame_music.h"

namespace game {

void ingame_music::start() {
    if (auto* source = get_component<engine::AudioSource>()) source->play();
}

void ingame_music::change_music(int which) {
    auto* source = get_component<engine::AudioSource>();
    if (!source) return;
    source->stop();
    source->clip = which == 1 ? clip1 : clip2;
    source->play();
}

void ingame_music::fight_started() {
    // With no second clip the first plays on and `fought_` stays false, so a later call can still
    // switch.
    if (fought_ || !clip2) return;
    fought_ = true;
    change_music(2);
}

VARNOK_REGISTER(ingame_music) {
    reg.field("clip1", &ingame_music::clip1)
        .field("clip2", &ingame_music::clip2)
        .handler("change_music", &ingame_music::change_music)
        .handler("fight_started", &ingame_music::fight_started);
}

}  // namespace game
