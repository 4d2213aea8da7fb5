#pragma once
// The sound of an enemy round, on its projectile: the report heard from the
// muzzle it left (placed there, fading with distance), and as it passes within
// `pass_distance` of the player's ear a crack and a whizz, so a player hears
// where fire comes from and when it comes close.
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/object.h"

namespace game {

class incoming_round_sound : public engine::Component {
public:
    engine::ClipRef fire_sound;
    float fire_volume = 0.8f;
    std::vector<engine::ClipRef> pass_sounds;  // one at random per pass
    engine::ClipRef crack_sound;
    float pass_distance = 6.f;

    void start() override;
    void update() override;

private:
    bool passed_ = false;
};

}  // namespace game
