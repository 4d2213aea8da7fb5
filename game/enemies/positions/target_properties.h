#pragma once
// Cover properties of one firing point.
#include "engine/core/object.h"

namespace game {

class target_properties : public engine::Component {
public:
    bool is_pillar = false;   // idle behind a pillar, step out to fire
    bool is_blocker = false;  // crouch behind a low blocker between bursts
    engine::Ref<engine::GameObject> pillar_new_destination;

    engine::Ref<engine::GameObject> get_pillar_new_destination() const { return pillar_new_destination; }
};

}  // namespace game
