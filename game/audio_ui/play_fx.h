#pragma once
// The HUD's click: sounds whether or not the game's sound is muted.
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

class play_fx : public engine::Component {
public:
    engine::ClipRef click_sound;

    void play_click_sound();
};

}  // namespace game
