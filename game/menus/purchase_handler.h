#pragma once
// The purchase handler carried by the ads object (kept for the whole run): sells coin packs and ad
// removal through the engine's purchase service, credits bought coins through
// the scene's purchase listener and calls the panel that asked back.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
struct PurchaseResult;
}

namespace game {

class purchase_handler : public engine::Component {
public:
    // Coins in pack k (entry 0 unused).
    std::vector<int> cash_pack_coins{0, 500, 1200, 3000, 7000, 16000};
    engine::Ref<engine::GameObject> callback_object;

    void get_callback_gameobject(engine::Ref<engine::GameObject> panel) { callback_object = panel; }
    void buy_cash_pack_1() { buy_pack(1); }
    void buy_cash_pack_2() { buy_pack(2); }
    void buy_cash_pack_3() { buy_pack(3); }
    void buy_cash_pack_4() { buy_pack(4); }
    void buy_cash_pack_5() { buy_pack(5); }
    void buy_remove_ads();

private:
    void buy_pack(int k);
    void pack_answered(int k, const engine::PurchaseResult& r);
    void remove_ads_answered(const engine::PurchaseResult& r);
};

}  // namespace game
