// The autoplay bot on the real content: it plays through the player's input
// only, and its line for the level agrees with what the run's events record.
#include <gtest/gtest.h>

#include <regex>

#include "run_varnok.h"

namespace {

struct Figures {
    long long shots = 0, hits = 0, heads = 0, coins = 0;
};

}  // namespace

TEST(Autoplay, wins_a_level_by_input_alone_and_its_line_matches_the_events) {
    auto profile = e2e::scratch("autoplay.db");
    std::filesystem::remove(profile);
    auto events = e2e::scratch("autoplay.jsonl");
    auto r = e2e::run("--headless --autoplay --level 2 --seed 1 --profile " + profile.string() + " --events " +
                          events.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << "the bot won: " << r.output;
    std::smatch m;
    const std::regex line(
        R"(autoplay: level 2 won in ([0-9.]+) s, (\d+) shots, (\d+) hits, (\d+) head shots, (\d+) coins)");
    ASSERT_TRUE(std::regex_search(r.output, m, line)) << r.output;
    Figures printed{std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4]), std::stoll(m[5])};
    Figures logged;
    int level_ends = 0, harness = 0;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "log") {
            EXPECT_FALSE(e.value("error", false)) << e.dump();
            EXPECT_EQ(e.value("text", "").find("cannot be"), std::string::npos) << "a press off screen: " << e.dump();
        }
        if (kind == "shot") {
            ++logged.shots;
            if (e.value("damage", 0.0) > 0 || e.value("golden", false)) ++logged.hits;
            if (e.value("head", false)) ++logged.heads;
        }
        if (kind == "coins") logged.coins += e.value("credited", 0LL);
        if (kind == "level_end") ++level_ends;
        // Messages and damage sent by a harness would be cheating.
        if (kind == "harness") ++harness;
    }
    EXPECT_EQ(level_ends, 1);
    EXPECT_EQ(harness, 0);
    EXPECT_EQ(printed.shots, logged.shots);
    EXPECT_EQ(printed.hits, logged.hits);
    EXPECT_EQ(printed.heads, logged.heads);
    EXPECT_EQ(printed.coins, logged.coins);
    EXPECT_GT(printed.hits, 0);
    EXPECT_GT(printed.coins, 0);
    EXPECT_GT(std::stod(m[1]), 0.0);
}
