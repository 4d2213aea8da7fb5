#pragma once
// The land's answer to a shot: on the level's layout, it plays the echo tail of
// its terrain kind (a valley's rolling slap-backs, the desert's one far reply,
// the snow's muffled tail, the harbour's flutter) after each of the player's
// reports. The gun sends "play_shot_echo" to the object tagged "env".
#include "engine/audio/clip_library.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace game {

class shot_echo : public engine::Component {
public:
    engine::ClipRef echo;
    float volume = 0.7f;
    engine::Ref<engine::AudioSource> audio;

    void play_shot_echo();
};

}  // namespace game
