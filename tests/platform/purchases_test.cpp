/*
 * Drives the process-wide purchase service through a world stepped by hand and checks when each
 * request is answered and with what outcome. A test calls buy between two steps, and the
 * registered frame system delivers the answer during a later step. The service and the settings
 * outlive a single test, so the fixture puts both back to a known state around each one. Purchase
 * events travel separately, through the world's event sink.
 */
#include "engine/platform/purchases.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "tests/platform/platform_fixtures.h"

using engine::PurchaseOutcome;
using engine::PurchaseResult;

namespace {

class Purchases : public ::testing::Test {
protected:
    Purchases() {
        engine::set_log_quiet(true);
        engine::purchases().reset();
        world.add_system(&frames);
        world.set_event_sink(&sink);
    }
    // Members die in reverse order, so sink and frames go before world. Both are detached here
    // while they still exist, otherwise world would be left holding pointers to dead objects.
    ~Purchases() override {
        engine::settings().clear_overrides();
        engine::purchases().reset();
        world.remove_system(&frames);
        world.set_event_sink(nullptr);
    }
    void step() { world.step(1.f / 60.f); }

    engine::World world;
    engine::PurchaseFrameSystem frames;
    platform_test::RecordingSink sink;
};

struct OutcomeCase {
    const char* setting;
    PurchaseOutcome outcome;
    bool has_reason;
};

class PurchaseOutcomes : public Purchases, public ::testing::WithParamInterface<OutcomeCase> {};

// The step before buy lets one frame end first, so a single step afterwards is enough for the
// answer. The second buy is refused because the first is still pending, and its callback is never
// needed. The last step proves that the callback does not fire twice.
TEST_P(PurchaseOutcomes, the_setting_decides_and_the_answer_comes_the_frame_after_the_request) {
    const auto& c = GetParam();
    engine::settings().set_override("purchase_outcome", c.setting);
    std::optional<PurchaseResult> answer;
    step();
    ASSERT_TRUE(engine::purchases().buy("cash_pack_2", [&](const PurchaseResult& r) { answer = r; }));
    EXPECT_TRUE(engine::purchases().busy());
    EXPECT_FALSE(engine::purchases().buy("remove_ads", [](const PurchaseResult&) {}))
        << "one purchase at a time";
    step();  // the frame of the request has ended before: the store's dialog is still up
    // Stops the test here if no answer came, since the lines below dereference the optional.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->product, "cash_pack_2");
    EXPECT_EQ(answer->outcome, c.outcome);
    EXPECT_EQ(!answer->reason.empty(), c.has_reason);
    EXPECT_FALSE(engine::purchases().busy());
    EXPECT_EQ(engine::purchases().completed_count(), c.outcome == PurchaseOutcome::Completed ? 1 : 0);
    answer.reset();
    step();
    EXPECT_FALSE(answer.has_value()) << "answered once";
}

// The misspelt "compleet" pins down that an unknown setting fails with a reason instead of
// completing. Each setting text also becomes the test's name suffix, so it has to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Settings, PurchaseOutcomes,
                         ::testing::Values(OutcomeCase{"complete", PurchaseOutcome::Completed, false},
                                           OutcomeCase{"fail", PurchaseOutcome::Failed, true},
                                           OutcomeCase{"cancel", PurchaseOutcome::Cancelled, false},
                                           OutcomeCase{"compleet", PurchaseOutcome::Failed, true}),
                         [](const auto& info) { return std::string(info.param.setting); });

// The inner buy succeeds only if the service stops being busy before it calls back. The first step
// answers cash_pack_1 and places the second request, the next step answers cash_pack_3, so the
// count goes 0, 1, 2.
TEST_F(Purchases, an_answer_may_start_the_next_purchase) {
    int answers = 0;
    step();
    engine::purchases().buy("cash_pack_1", [&](const PurchaseResult&) {
        ++answers;
        EXPECT_TRUE(engine::purchases().buy("cash_pack_3", [&](const PurchaseResult& r) {
            ++answers;
            EXPECT_EQ(r.product, "cash_pack_3");
        }));
    });
    step();
    step();
    EXPECT_EQ(answers, 2);
}

TEST_F(Purchases, an_unnamed_product_is_refused_and_every_step_is_an_event) {
    engine::LogCapture lines;
    EXPECT_FALSE(engine::purchases().buy("", [](const PurchaseResult&) { FAIL() << "no answer expected"; }));
    EXPECT_TRUE(lines.contains("purchases: no product named"));
    step();
    // A null callback is accepted: the purchase still runs and reports its states as events.
    engine::purchases().buy("remove_ads", nullptr);
    step();
    step();
    std::vector<std::string> states;
    for (auto& [kind, fields] : sink.events)
        if (kind == "purchase") states.push_back(fields["state"].get<std::string>());
    EXPECT_EQ(states, (std::vector<std::string>{"requested", "completed"}));
}

}  // namespace
