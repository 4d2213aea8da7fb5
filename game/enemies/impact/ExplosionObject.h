#pragma once
// Start-up of an explosion effect with debris: a sound, then pieces scattered
// around it, each pushed at random and removed after its lifetime.
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class ExplosionObject : public engine::Component {
public:
    engine::vec3 Force{0.f};  // the largest push per axis
    engine::TemplateRef Prefab;
    int Num = 0;
    int Scale = 20;
    std::vector<engine::ClipRef> Sounds;
    float LifeTimeObject = 2.f;
    bool RandomScale = false;

    void start() override;
};

}  // namespace game
