#pragma once
// The purchase listener: credits bought coins and tells the screen that shows
// them (the main camera in the menu, the HUD in a level).
#include "engine/core/object.h"

namespace game {

class purchase_succeeded : public engine::Component {
public:
    int scene_no = 0;  // 0 main menu, 1 gameplay scene

    void awake() override;
    void set_coins_value(int coins);
    // Callbacks a store client may call; the credit goes through set_coins_value.
    void ads_purchased_CB() {}
    void coins1PurchaseSuccessCb() {}
    void coins2PurchaseSuccessCb() {}
    void coins3PurchaseSuccessCb() {}
    void coins4PurchaseSuccessCb() {}
};

}  // namespace game
