// The bot over every shipped level (1-30) in one run from a fresh profile: every level won, no
// error line, and the profile afterwards holds what the events account for. It runs
// for minutes, so it has its own program and the CTest label "long".
#include <gtest/gtest.h>

#include <set>

#include "game/shared/level_count.h"
#include "profile_account.h"
#include "run_varnok.h"

TEST(Levels1To30, the_bot_wins_every_level_in_one_run_and_the_profile_adds_up) {
    auto profile = e2e::scratch("all.db");
    auto events = e2e::scratch("all.jsonl");
    const int last = game::shipped_levels;
    auto r = e2e::run("--headless --autoplay --levels 1-" + std::to_string(last) + " --seed 1 --profile " +
                          profile.string() + " --events " + events.string(),
                      events.string());
    EXPECT_EQ(r.exit_code, 0) << "a level stayed lost:\n" << r.output;
    std::set<int> won;
    int last_won = 0;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        EXPECT_FALSE(e.value("error", false)) << e.dump();
        EXPECT_NE(kind, "harness") << e.dump();
        if (kind == "log") {
            EXPECT_EQ(e.value("text", "").find("cannot be"), std::string::npos) << "a press off screen: " << e.dump();
        }
        if (kind == "level_end" && e.value("won", false)) {
            const int level = e.value("level", 0);
            EXPECT_EQ(level, last_won + 1) << "levels are won in order, each once";
            last_won = level;
            won.insert(level);
        }
    }
    for (int level = 1; level <= last; ++level) EXPECT_TRUE(won.count(level)) << "level " << level << " not won";
    const auto account = e2e::account_for(r.events);
    for (auto& f : account.faults) ADD_FAILURE() << f;
    for (auto& d : e2e::differences(account, profile)) ADD_FAILURE() << d;
    EXPECT_EQ(account.expected.at("levels_unlocked"), last + 1);
}
