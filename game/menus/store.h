#pragma once
// The two legacy store screens. Nothing in the game opens them; what stays in
// effect are their start-up steps: first-run profile values, and a refresh
// request to their own object (on the HUD object it refreshes item counts).
#include "engine/core/object.h"

namespace game {

class legacy_store_base : public engine::Component {
public:
    bool is_store_selected = false;  // the screen is drawn only while set; nothing sets it
    int armour_selected = -1;
    int total_coins = 0;
    int air_strike_count = 0;
    int medic_pack_count = 0;

    void start() override;

protected:
    // First-run values of this screen's keys.
    void create_keys(int coins, int air_strikes, int medic_kits, bool with_rate_us_pressed);
};

class store : public legacy_store_base {
public:
    void awake() override;
};

}  // namespace game
