#pragma once
// Purchases: a sandbox store standing in for the platform's. A request ends in
// one outcome, chosen by the "purchase_outcome" setting ("complete", "fail" or
// "cancel"), and handed to the requester on the game thread at the end of a
// later frame, as a store's answer arrives after its own dialog. One purchase is
// under way at a time. Requests and outcomes go to the event log as "purchase".
// A completed purchase is acknowledged to the store (state "acknowledged") only
// once what the requester credited for it is on disk: the requester credits it
// in its callback, the service then saves the profile and waits for it. A
// purchase left unacknowledged is one the platform's store delivers again.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace engine {

enum class PurchaseOutcome { Completed, Failed, Cancelled };
// "completed", "failed", "cancelled".
std::string_view purchase_outcome_name(PurchaseOutcome outcome);

struct PurchaseResult {
    std::string product;
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    std::string reason;  // why it failed; empty otherwise
};
using PurchaseCallback = std::function<void(const PurchaseResult&)>;

class PurchaseService {
public:
    // Starts buying `product`. False, with a log line and no callback, when the
    // product name is empty or another purchase is still under way.
    bool buy(std::string_view product, PurchaseCallback done);
    bool busy() const { return pending_; }
    // Hands over the answer of a purchase started before this frame.
    void deliver();
    // Drops a purchase under way without an answer (a test's fresh start).
    void reset();
    // Purchases completed in this run, and of them those acknowledged.
    int completed_count() const { return completed_; }
    int acknowledged_count() const { return acknowledged_; }

private:
    bool pending_ = false;
    std::int64_t asked_frame_ = 0;
    std::string product_;
    PurchaseCallback done_;
    int completed_ = 0;
    int acknowledged_ = 0;
};

// The running program's purchase service.
PurchaseService& purchases();

// Hooks the service into the frame: answers are handed over at the frame's end.
class PurchaseFrameSystem final : public System {
public:
    void end_frame() override { purchases().deliver(); }
};

}  // namespace engine
