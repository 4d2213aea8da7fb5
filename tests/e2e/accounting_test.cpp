// After a bot run the profile holds exactly the coins, unlocks, items and counters
// that the run's events account for, from a fresh profile.
#include <gtest/gtest.h>

#include "profile_account.h"
#include "run_varnok.h"

TEST(Accounting, the_profile_after_a_bot_run_holds_what_its_events_account_for) {
    struct Case {
        const char* args;
        // What the run's events must show, so the account is not an empty one.
        int won, spends;
    };
    // The menus' way from one level to the next, with the bot's buying between
    // levels; a level with a helicopter, a humvee, rockets and an air strike.
    const Case cases[] = {{"--levels 1-3 --seed 1", 3, 1}, {"--level 5 --seed 2", 1, 0}};
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        auto dir = e2e::scratch("accounting_" + std::to_string(n));
        std::filesystem::create_directories(dir);
        auto r = e2e::run(std::string("--headless --autoplay ") + c.args + " --profile " + (dir / "p.db").string() +
                              " --events " + (dir / "e.jsonl").string(),
                          (dir / "e.jsonl").string());
        ASSERT_EQ(r.exit_code, 0) << c.args << "\n" << r.output;
        for (auto& e : r.events) EXPECT_FALSE(e.value("error", false)) << c.args << ": " << e.dump();
        const auto account = e2e::account_for(r.events);
        EXPECT_EQ(account.levels_won, c.won) << c.args;
        EXPECT_GE(account.spends, c.spends) << c.args;
        EXPECT_GT(account.expected.at("total_coins"), 0) << c.args;
        EXPECT_GT(account.expected.at("levels_unlocked"), 1) << c.args;
        for (auto& f : account.faults) ADD_FAILURE() << c.args << ": " << f;
        for (auto& d : e2e::differences(account, dir / "p.db")) ADD_FAILURE() << c.args << ": " << d;
    }
}
