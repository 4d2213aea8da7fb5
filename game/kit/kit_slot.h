#pragma once
// Puts the kit in a weapon slot of the player's rig for the levels that play it:
// the slot's own gun is switched off and its model hidden, the kit is switched on
// (it shows while the slot is the weapon in hand), and the fire presses the weapon
// holder hands the slot go to the kit. In other levels the slot keeps its gun.
#include <vector>

#include "engine/core/object.h"

namespace game {

class kit_slot : public engine::Component {
public:
    engine::Ref<engine::GameObject> kit;        // the kit rig, switched off in the scene
    engine::Ref<engine::GameObject> gun_model;  // the slot gun's own model
    std::vector<int> kit_levels;                // the levels that play the kit

    bool playing_kit() const { return playing_; }

    void awake() override;
    void LaunchWeapon();

private:
    bool playing_ = false;
};

}  // namespace game
