#pragma once
// Dresses a soldier for the level's terrain kind: each kind's picture (content/
// textures/) in place of the colour atlas of the skinned bodies below this object
// ("" keeps the model's own, the green valley's). The model, its bones and its
// colliders stay the same; only the uniform's colours and camouflage change.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

class terrain_dress : public engine::Component {
public:
    std::vector<std::string> textures;  // by terrain kind: env1 (green valley), env2, env3, env4

    void start() override;
    // The picture for the level's terrain kind; "" when it keeps the model's own.
    static std::string for_kind(const std::vector<std::string>& textures, int kind);
};

}  // namespace game
