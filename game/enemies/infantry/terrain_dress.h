#pragma once
// Dresses a soldier for the level's terrain kind: tells its soldier (the root)
// "texture_is" with the kind (0 green valley, 1 desert, 2 snowfield, 3 harbour),
// which the soldier's texture_no passes to the model's texture switch, whose
// textures are by kind ("" keeps the model's own). The model, its bones and its
// colliders stay the same; only the uniform's colours and camouflage change.
#include "engine/core/object.h"

namespace game {

class terrain_dress : public engine::Component {
public:
    void start() override;
};

}  // namespace game
