/*
 * Runs a store purchase from button press to credit. Each buy method sends a product name to the
 * engine's purchase service with a callback, and the matching answered method acts only on a
 * Completed outcome. Coins go through the scene's purchase_succeeded, while ad removal goes to
 * ad_layer. The panel last given to get_callback_gameobject is then told to redraw.
 */
#include "game/menus/purchase_handler.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/purchases.h"
#include "game/menus/purchase_succeeded.h"
#include "game/shared/ad_layer.h"
#include "game/shared/names.h"

namespace game {

namespace {

std::string pack_product(int k) { return "cash_pack_" + std::to_string(k); }

void log_unfinished(const engine::PurchaseResult& r) {
    engine::log("purchase of " + r.product + " " + std::string(engine::purchase_outcome_name(r.outcome)) +
                (r.reason.empty() ? "" : ": " + r.reason));
}

}  // namespace

void purchase_handler::buy_pack(int k) {
    // The answer comes frames later; the handler may be gone by then.
    engine::Ref<purchase_handler> self(this);
    // k is copied into the callback because the result names the product but not the pack number.
    engine::purchases().buy(pack_product(k), [self, k](const engine::PurchaseResult& r) {
        if (auto* h = self.get()) h->pack_answered(k, r);
    });
}

void purchase_handler::pack_answered(int k, const engine::PurchaseResult& r) {
    if (r.outcome != engine::PurchaseOutcome::Completed) {
        log_unfinished(r);
        return;
    }
    // With the default list pack 3 gives 3000. The list can be replaced from scene data, so a k
    // past its end counts as 0 coins instead of reading out of bounds.
    int coins = k >= 0 && k < static_cast<int>(cash_pack_coins.size()) ? cash_pack_coins[static_cast<std::size_t>(k)] : 0;
    auto listeners = engine::world().find_objects_of_type<purchase_succeeded>();
    if (listeners.empty()) {
        engine::log("purchase of " + r.product + " completed but no purchase_succeeded is in the scene to credit it");
        return;
    }
    // Only the first listener is called: each call adds to the stored total, so telling two of
    // them would credit the pack twice.
    listeners.front()->set_coins_value(coins);
    // Sent after the credit, so a panel that reads the total now finds the new one.
    if (auto* cb = callback_object.get()) cb->send_message(msg::show_val);
}

void purchase_handler::buy_remove_ads() {
    engine::Ref<purchase_handler> self(this);
    engine::purchases().buy("remove_ads", [self](const engine::PurchaseResult& r) {
        if (auto* h = self.get()) h->remove_ads_answered(r);
    });
}

void purchase_handler::remove_ads_answered(const engine::PurchaseResult& r) {
    if (r.outcome != engine::PurchaseOutcome::Completed) {
        log_unfinished(r);
        return;
    }
    ad_layer::remove_ads();
    if (auto* cb = callback_object.get()) cb->send_message(msg::show_val);
}

VARNOK_REGISTER(purchase_handler) {
    reg.field("cash_pack_coins", &purchase_handler::cash_pack_coins)
        .handler("get_callback_gameobject", &purchase_handler::get_callback_gameobject)
        .handler("buy_cash_pack_1", &purchase_handler::buy_cash_pack_1)
        .handler("buy_cash_pack_2", &purchase_handler::buy_cash_pack_2)
        .handler("buy_cash_pack_3", &purchase_handler::buy_cash_pack_3)
        .handler("buy_cash_pack_4", &purchase_handler::buy_cash_pack_4)
        .handler("buy_cash_pack_5", &purchase_handler::buy_cash_pack_5)
        .handler("buy_remove_ads", &purchase_handler::buy_remove_ads);
}

}  // namespace game
