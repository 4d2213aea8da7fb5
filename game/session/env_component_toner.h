#pragma once
// Strips shadows and mesh colliders from every mesh of the scene when it starts
// (cheaper frames on phones; the level's hit volumes are simple colliders).
#include "engine/core/object.h"

namespace game {

class env_component_toner : public engine::Component {
public:
    void start() override;
};

}  // namespace game
