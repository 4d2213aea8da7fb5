/*
 * Adds bought coins to the stored total, emits a "coins" event with the amount, then tells the
 * display object that scene_no selects. The ads_bought key gets its first-run value in awake.
 */
#include "game/menus/purchase_succeeded.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

void purchase_succeeded::awake() { profile::create(profile::ads_bought, *profile::ads_bought.first_run); }

void purchase_succeeded::set_coins_value(int coins) {
    // The total is stored before any message goes out, so a receiver that reads the profile sees
    // the credited amount.
    profile::add(profile::total_coins, coins);
    engine::world().emit_with("coins", [&]() -> nlohmann::json { return {{"credited", coins}, {"from", "purchase"}}; });
    // scene_no picks only who is told. With a value other than 0 or 1 the coins are still
    // credited, but no display gets a message.
    if (scene_no == 0) {
        if (auto* cam = engine::find_with_tag(tags::MainCamera)) cam->send_message(msg::coins_increased);
        else engine::log("Camera not found");
    } else if (scene_no == 1) {
        if (auto* hud = engine::find_with_tag(tags::ingamegui)) hud->send_message(msg::coins_increased);
    }
}

VARNOK_REGISTER(purchase_succeeded) {
    reg.field("scene_no", &purchase_succeeded::scene_no)
        .handler("set_coins_value", &purchase_succeeded::set_coins_value)
        .handler("ads_purchased_CB", &purchase_succeeded::ads_purchased_CB)
        .handler("coins1PurchaseSuccessCb", &purchase_succeeded::coins1PurchaseSuccessCb)
        .handler("coins2PurchaseSuccessCb", &purchase_succeeded::coins2PurchaseSuccessCb)
        .handler("coins3PurchaseSuccessCb", &purchase_succeeded::coins3PurchaseSuccessCb)
        .handler("coins4PurchaseSuccessCb", &purchase_succeeded::coins4PurchaseSuccessCb);
}

}  // namespace game
