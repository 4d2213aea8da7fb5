#pragma once
// Start-up of an explosion effect: a sound and a push on every loose body in range.
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/object.h"

namespace game {

class Explosion : public engine::Component {
public:
    int Force = 0;
    int Radius = 0;
    std::vector<engine::ClipRef> Sounds;

    void start() override;
};

}  // namespace game
