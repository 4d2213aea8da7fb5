// The autoplay bot on the real content: it plays through the player's input
// only, and its line for the level agrees with what the run's events record.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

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

// Two copies of the same seeded run at once, so that thread timing (the profile's
// writer, the machine's load) differs between them, give the same event log line for
// line. The one field measured in wall time by design is the navigation bake's
// duration in its log line.
TEST(Autoplay, a_seeded_run_repeats_exactly_while_another_runs_beside_it) {
    const char* const cases[] = {"--levels 1-2 --seed 1", "--level 5 --seed 2"};
    const std::regex bake_time(R"( in [0-9.]+ ms)");
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const std::string args = cases[n];
        e2e::Result results[2];
        std::thread copies[2];
        for (int i = 0; i < 2; ++i)
            copies[i] = std::thread([&, i] {
                auto dir = e2e::scratch("repeat_" + std::to_string(n) + "_" + std::to_string(i));
                std::filesystem::create_directories(dir);
                results[i] = e2e::run("--headless --autoplay " + args + " --profile " + (dir / "p.db").string() +
                                          " --events " + (dir / "e.jsonl").string(),
                                      (dir / "e.jsonl").string());
            });
        for (auto& c : copies) c.join();
        std::vector<std::string> lines[2];
        for (int i = 0; i < 2; ++i)
            for (auto& e : results[i].events) {
                if (e.value("kind", "") == "log") e["text"] = std::regex_replace(e.value("text", ""), bake_time, " in _ ms");
                lines[i].push_back(e.dump());
            }
        EXPECT_EQ(results[0].exit_code, results[1].exit_code) << args;
        EXPECT_EQ(results[0].output, results[1].output) << args;
        EXPECT_GT(lines[0].size(), 200u) << args;
        ASSERT_EQ(lines[0].size(), lines[1].size()) << args;
        for (std::size_t k = 0; k < lines[0].size(); ++k)
            ASSERT_EQ(lines[0][k], lines[1][k]) << args << ": the runs part at event " << k;
    }
}
