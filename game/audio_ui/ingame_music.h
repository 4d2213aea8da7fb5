#pragma once
// The level's background music, with a second (combat) track it switches to
// when the fight starts.
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

class ingame_music : public engine::Component {
public:
    engine::ClipRef clip1;  // chosen by "change_music" 1
    engine::ClipRef clip2;  // chosen by any other value

    void start() override;
    // Restarts from the beginning even when the track is already the one playing.
    void change_music(int which);
    // The fight has begun (a round struck an enemy, or the player): the combat track
    // takes over once a level, and later calls leave it playing on.
    void fight_started();

private:
    bool fought_ = false;
};

}  // namespace game
