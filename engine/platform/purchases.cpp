/*
 * Takes one sandbox purchase at a time from request to answer and, if it completed, to
 * acknowledgement. buy stores the product, the callback and the current frame; deliver waits for a
 * later frame, takes the outcome from the settings, clears the pending state and runs the
 * callback. It then flushes the preference store and acknowledges a completed purchase only if the
 * store reports everything saved. Credits must therefore be written to prefs inside the callback,
 * since that check does not cover later writes.
 */
#include "engine/platform/purchases.h"

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"

namespace engine {

namespace {

void emit_purchase(nlohmann::json fields) {
    if (World::exists()) World::current().emit("purchase", std::move(fields));
}

// Without a World the frame reads 0, so a purchase requested then stays pending until a World's
// frame count passes 0.
std::int64_t frame_now() { return World::exists() ? World::current().time().frame_count : 0; }

// The outcome the sandbox gives, from the setting; an unknown word fails the
// purchase, so a typo in a test's --set is seen at once.
PurchaseResult sandbox_outcome(const std::string& product) {
    PurchaseResult r;
    r.product = product;
    // Read when the answer is due, not when buy is called, so a change of setting in between
    // decides the outcome.
    std::string setting = settings().get_text("purchase_outcome", "complete");
    if (setting == "complete") {
        r.outcome = PurchaseOutcome::Completed;
    } else if (setting == "cancel") {
        r.outcome = PurchaseOutcome::Cancelled;
    } else if (setting == "fail") {
        r.outcome = PurchaseOutcome::Failed;
        r.reason = "the store refused the payment";
    } else {
        r.outcome = PurchaseOutcome::Failed;
        r.reason = "unknown purchase_outcome setting '" + setting + "'";
    }
    return r;
}

}  // namespace

std::string_view purchase_outcome_name(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Completed: return "completed";
        case PurchaseOutcome::Failed: return "failed";
        case PurchaseOutcome::Cancelled: return "cancelled";
    }
    return "failed";
}

bool PurchaseService::buy(std::string_view product, PurchaseCallback done) {
    if (product.empty()) {
        log("purchases: no product named");
        return false;
    }
    if (pending_) {
        log("purchases: '" + std::string(product) + "' refused, '" + product_ + "' is still under way");
        return false;
    }
    pending_ = true;
    asked_frame_ = frame_now();
    product_ = std::string(product);
    done_ = std::move(done);
    emit_purchase({{"product", product_}, {"state", "requested"}});
    return true;
}

void PurchaseService::deliver() {
    // A purchase asked for in frame 10 is passed over at the end of frame 10 (10 <= 10) and
    // answered in frame 11.
    if (!pending_ || frame_now() <= asked_frame_) return;
    PurchaseResult r = sandbox_outcome(product_);
    // The callback may start the next purchase.
    PurchaseCallback done = std::move(done_);
    // Cleared before the callback runs, or a buy() inside it would be refused as still under way.
    // From here on only the locals r and done describe this purchase, as the members may already
    // belong to the next.
    pending_ = false;
    done_ = nullptr;
    product_.clear();
    if (r.outcome == PurchaseOutcome::Completed) ++completed_;
    nlohmann::json f = {{"product", r.product}, {"state", std::string(purchase_outcome_name(r.outcome))}};
    if (!r.reason.empty()) f["reason"] = r.reason;
    emit_purchase(std::move(f));
    log("purchases: " + r.product + " " + std::string(purchase_outcome_name(r.outcome)) +
        (r.reason.empty() ? "" : " (" + r.reason + ")"));
    if (done) done(r);
    if (r.outcome != PurchaseOutcome::Completed) return;
    // Real money: the coins must outlive a kill before the store hears the
    // purchase is done, or a kill between the two loses them for good.
    prefs().flush();
    if (!prefs().all_saved()) {
        log_error("purchases: " + r.product + " not acknowledged: what it credited is not saved" +
                  (prefs().unsaved_reason().empty() ? "" : " (" + prefs().unsaved_reason() + ")") +
                  "; the store delivers it again");
        return;
    }
    ++acknowledged_;
    emit_purchase({{"product", r.product}, {"state", "acknowledged"}});
}

// asked_frame_ can keep its old value, because buy sets it again and deliver checks pending_
// first.
void PurchaseService::reset() {
    pending_ = false;
    done_ = nullptr;
    product_.clear();
    completed_ = 0;
    acknowledged_ = 0;
}

PurchaseService& purchases() {
    static PurchaseService service;
    return service;
}

}  // namespace engine
