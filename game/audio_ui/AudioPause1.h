#pragma once
// Applies the saved music or sound volume to the audio source of its object,
// and the "Music" mute to the music bus, every frame, so a change in the
// settings is heard on the next frame.
#include "engine/core/object.h"

namespace game {

class AudioPause1 : public engine::Component {
public:
    bool isMusic = false;

    void awake() override;
    void start() override;
    void update() override;

private:
    void apply();
};

}  // namespace game
