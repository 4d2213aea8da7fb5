#pragma once
// Hit points of a destructible object: it takes damage with a hit sound and,
// below one point, leaves its effect behind and goes.
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class DamageManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> parent;
    std::vector<engine::ClipRef> HitSound;
    engine::TemplateRef Effect;
    int HP = 100;

    void start() override;

    void ApplyDamage(int amount);
    void Dead();
};

}  // namespace game
