#pragma once
// The coin-pack panel: asks the purchase handler on the ads object to sell a
// pack of coins for money.
#include "engine/core/object.h"

namespace game {

class nec_selection : public engine::Component {
public:
    engine::Ref<engine::GameObject> prev_panel;
    engine::Ref<engine::GameObject> ads_obj;

    void buy_coins_pack_one() { buy_pack(1); }
    void buy_coins_pack_two() { buy_pack(2); }
    void buy_coins_pack_three() { buy_pack(3); }
    void buy_coins_pack_fourth() { buy_pack(4); }
    void buy_coins_pack_fifth() { buy_pack(5); }
    void show_val();
    void ok_pressed();
    void set_prev_panel(engine::Ref<engine::GameObject> panel) { prev_panel = panel; }

private:
    void buy_pack(int k);
};

}  // namespace game
