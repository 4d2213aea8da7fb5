#pragma once
// The gameplay HUD. For now it carries the play mode that every fighting
// component consults, the level's rocket allowance, and the fire permit.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class InGameGUI : public engine::Component {
public:
    // -1 not started, 0 playing, 1 paused, 2 level over.
    int Mode = 0;
    int total_level_rockets = 0;
    // The gun may fire (set shortly after play starts).
    bool can_fire = false;
    // Rockets left, as the kit launcher reports them.
    int rocket_remaining = 0;
    bool should_show_crosshair = false;
    bool red_cross_hair = false;
    // Item counts shown on the HUD's item buttons.
    int air_strike_value = 0;
    int medic_kit_value = 0;
    int shield_value = 0;

    void awake() override;
    void start() override;

    // Routine: lets the gun fire 0.3 s of game time later.
    engine::Routine permit_to_fire();
    void Hide_Banner();
    // The item controller hands over its counts.
    void set_items_gui_values(int air_strikes, int medic_kits, int shields);
};

}  // namespace game
