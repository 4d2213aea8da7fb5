/*
 * Drives the process-wide purchase service through a world stepped one frame at a time, and checks
 * what a buyer is told and when. A request goes in through buy, the frame system registered with
 * the world carries it on as frames pass, and the outcome comes back through the callback and as
 * "purchase" events in the sink. A setting override picks the outcome. The last two tests swap in
 * another preference store, since acknowledgement depends on whether the coins granted in the
 * callback could be saved.
 */
#include "engine/platform/purchases.h"

#include <gtest/gtest.h>

#include <optional>

#include <sqlite3.h>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "tests/platform/platform_fixtures.h"

using engine::PurchaseOutcome;
using engine::PurchaseResult;

namespace {

// The purchase service and the settings outlive a test, so they are reset on both sides of it. The
// world is declared first and therefore destroyed last, after the frame system and the sink, so
// the destructor unhooks both while they still exist.
class Purchases : public ::testing::Test {
protected:
    Purchases() {
        engine::set_log_quiet(true);
        engine::purchases().reset();
        world.add_system(&frames);
        world.set_event_sink(&sink);
    }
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

TEST_P(PurchaseOutcomes, the_setting_decides_and_the_answer_comes_the_frame_after_the_request) {
    const auto& c = GetParam();
    engine::settings().set_override("purchase_outcome", c.setting);
    std::optional<PurchaseResult> answer;
    step();
    ASSERT_TRUE(engine::purchases().buy("cash_pack_2", [&](const PurchaseResult& r) { answer = r; }));
    EXPECT_TRUE(engine::purchases().busy());
    // The refused request must leave the pending one untouched: the answer below still names
    // cash_pack_2.
    EXPECT_FALSE(engine::purchases().buy("remove_ads", [](const PurchaseResult&) {}))
        << "one purchase at a time";
    step();  // the frame of the request has ended before: the store's dialog is still up
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->product, "cash_pack_2");
    EXPECT_EQ(answer->outcome, c.outcome);
    // Only a failure explains itself. Completed and cancelled purchases come with an empty reason.
    EXPECT_EQ(!answer->reason.empty(), c.has_reason);
    EXPECT_FALSE(engine::purchases().busy());
    EXPECT_EQ(engine::purchases().completed_count(), c.outcome == PurchaseOutcome::Completed ? 1 : 0);
    // Emptying the optional makes a second call visible, because a repeated answer would fill it
    // again.
    answer.reset();
    step();
    EXPECT_FALSE(answer.has_value()) << "answered once";
}

// The misspelt "compleet" stands for any unknown setting: it has to end as a failure with a
// reason, never as a completed purchase.
INSTANTIATE_TEST_SUITE_P(Settings, PurchaseOutcomes,
                         ::testing::Values(OutcomeCase{"complete", PurchaseOutcome::Completed, false},
                                           OutcomeCase{"fail", PurchaseOutcome::Failed, true},
                                           OutcomeCase{"cancel", PurchaseOutcome::Cancelled, false},
                                           OutcomeCase{"compleet", PurchaseOutcome::Failed, true}),
                         [](const auto& info) { return std::string(info.param.setting); });

TEST_F(Purchases, an_answer_may_start_the_next_purchase) {
    int answers = 0;
    step();
    engine::purchases().buy("cash_pack_1", [&](const PurchaseResult&) {
        ++answers;
        // The inner buy returns true only if the first purchase has stopped being pending before
        // its callback runs. The second step then leaves time for the nested answer, which brings
        // the count to 2.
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
    // A null callback is allowed, and the purchase still passes through all three states.
    engine::purchases().buy("remove_ads", nullptr);
    step();
    step();
    std::vector<std::string> states;
    for (auto& [kind, fields] : sink.events)
        if (kind == "purchase") states.push_back(fields["state"].get<std::string>());
    EXPECT_EQ(states, (std::vector<std::string>{"requested", "completed", "acknowledged"}));
}

// What another process reading the profile file sees of key `key` (-1: none).
int on_disk(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &s, nullptr) == SQLITE_OK) {
            // SQLITE_STATIC makes SQLite use the key without copying it, so the key must stay
            // valid until the statement is finalized.
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int(s, 0);
        }
        // Finalizing a null statement does nothing, so this also covers a failed prepare, for
        // example when the table does not exist yet.
        sqlite3_finalize(s);
    }
    // sqlite3_open_v2 usually hands out a handle even when it fails, so the close belongs outside
    // the success branch.
    sqlite3_close(db);
    return value;
}

// Reads the profile file at the moment the store is told a purchase is done.
struct AcknowledgeWitness : engine::EventSink {
    std::filesystem::path file;
    std::vector<int> coins_on_disk;
    void emit(std::string_view kind, nlohmann::json fields) override {
        // The file is read inside emit and not after the step. A save that came later in the same
        // frame would therefore show up as the older total, or as -1.
        if (kind == "purchase" && fields["state"] == "acknowledged") coins_on_disk.push_back(on_disk(file, "total_coins"));
    }
};

TEST_F(Purchases, a_purchase_is_acknowledged_only_once_its_coins_are_on_disk) {
    platform_test::TempDir dir;
    AcknowledgeWitness witness;
    witness.file = dir / "profile.db";
    auto previous = engine::set_prefs(engine::open_pref_store(witness.file));
    world.set_event_sink(&witness);
    for (int i = 1; i <= 3; ++i) {
        engine::purchases().buy("cash_pack_1", [&](const PurchaseResult&) {
            engine::prefs().set_int("total_coins", engine::prefs().get_int("total_coins") + 500);
        });
        step();
        step();
    }
    EXPECT_EQ(witness.coins_on_disk, (std::vector<int>{500, 1000, 1500}));
    EXPECT_EQ(engine::purchases().acknowledged_count(), 3);
    // The witness and the temporary profile are locals that go before the fixture does, so the
    // world and the preferences let go of them here.
    world.set_event_sink(&sink);
    engine::set_prefs(std::move(previous));
}

TEST_F(Purchases, a_purchase_whose_coins_cannot_be_saved_is_not_acknowledged_and_says_so) {
    auto previous = engine::set_prefs(engine::make_memory_pref_store("the profile cannot be saved (read-only)"));
    std::vector<std::string> errors;
    int id = engine::add_log_listener([&](std::string_view text, bool is_error) {
        if (is_error) errors.emplace_back(text);
    });
    // The callback sets its coins as usual; it is the store behind it that cannot keep them. The
    // purchase counts as completed but goes no further.
    engine::purchases().buy("cash_pack_1", [](const PurchaseResult&) { engine::prefs().set_int("total_coins", 500); });
    step();
    step();
    engine::remove_log_listener(id);
    engine::set_prefs(std::move(previous));
    std::vector<std::string> states;
    for (auto& [kind, fields] : sink.events)
        if (kind == "purchase") states.push_back(fields["state"].get<std::string>());
    EXPECT_EQ(states, (std::vector<std::string>{"requested", "completed"}));
    EXPECT_EQ(engine::purchases().acknowledged_count(), 0);
    // One error is expected although two frames ran, and it must name both the product and the
    // store's own reason.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cash_pack_1 not acknowledged"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];
}

}  // namespace
