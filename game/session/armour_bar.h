#pragma once
// The armour bar under the health bar: armour is health beyond the full 100
// (the player's damage starts below zero when armour was put on), shown as its
// own bar while any is left and hidden otherwise. On the HUD object, it hears
// the same "health_changes" (the player's damage so far) as the HUD.
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace game {

class armour_bar : public engine::Component {
public:
    engine::Ref<engine::GameObject> bar;  // shown while armour is left
    engine::Ref<engine::Image> fill;      // horizontal fill: what is left of the armour put on

    void start() override;
    void health_changes(int damage);

private:
    int worn_ = 0;  // the armour at its fullest this level
};

}  // namespace game
