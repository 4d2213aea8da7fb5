// The autoplay bot's shopping on the real content: after level 1 it buys on the
// weapon cards and in the store with the coins it has, through the buttons a
// player presses, and takes the best weapon it owns into level 2. Each
// purchase is a printed line, and the coins add up.
#include <gtest/gtest.h>

#include <climits>

#include <regex>

#include "engine/platform/prefs.h"
#include "run_varnok.h"

namespace {

// A fresh profile but for these coins and no medic kits.
std::filesystem::path profile_with(const std::string& name, int coins) {
    auto profile = e2e::scratch("bot_store_" + name + ".db");
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(profile.string() + end);
    auto prefs = engine::open_pref_store(profile);
    prefs->set_int("total_coins", coins);
    prefs->set_int("medic_pack_count", 0);
    prefs->flush();
    return profile;
}

struct Spending {
    std::vector<std::pair<int, int>> spends;  // price, coins left, by event
    std::vector<std::pair<int, int>> printed; // the same, by printed line
    long long credited = 0, spent = 0;
};

// What the run's events and its printed lines say was bought, checking on the
// way that it pressed only buttons on screen and never fell short of coins.
Spending spending(const e2e::Result& r) {
    Spending s;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "log") {
            EXPECT_FALSE(e.value("error", false)) << e.dump();
            EXPECT_EQ(e.value("text", "").find("cannot be"), std::string::npos) << "a press off screen: " << e.dump();
        }
        EXPECT_NE(kind, "harness") << "input only";
        // Short of coins the store would open the coin packs (with the store to return to).
        if (kind == "message" && e.value("name", "") == "set_prev_panel") {
            EXPECT_NE(e.value("to", ""), "CoinPacks") << e.dump();
        }
        if (kind == "coins") s.credited += e.value("credited", 0LL);
        if (kind == "coins_spent") {
            s.spent += e.value("price", 0);
            s.spends.emplace_back(e.value("price", 0), e.value("coins", -1));
            EXPECT_GE(e.value("coins", -1), 0) << e.dump();
        }
    }
    const std::regex line(R"(autoplay: bought .+ for (\d+) coins, (\d+) left\n)");
    for (std::sregex_iterator it(r.output.begin(), r.output.end(), line), end; it != end; ++it)
        s.printed.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return s;
}

struct Case {
    const char* name;
    int coins;              // on the profile before the run
    bool buys;              // anything at all
    const char* level_2_weapon;  // the weapon the level starts with
};

class BotStore : public ::testing::TestWithParam<Case> {};

TEST_P(BotStore, buys_what_it_can_pay_for_with_a_line_each_and_plays_on_with_its_best_weapon) {
    const Case& c = GetParam();
    auto profile = profile_with(c.name, c.coins);
    auto events = e2e::scratch(std::string("bot_store_") + c.name + ".jsonl");
    // Level 1, the menus and the first seconds of level 2.
    auto r = e2e::run("--headless --autoplay --levels 1-2 --seed 1 --frames 900 --profile " + profile.string() +
                          " --events " + events.string(),
                      events.string());
    ASSERT_NE(r.exit_code, 2) << r.output;
    const Spending s = spending(r);
    EXPECT_EQ(s.printed, s.spends) << r.output;
    EXPECT_EQ(!s.spends.empty(), c.buys) << r.output;

    int scene_loads = 0;
    std::string level_2_weapon;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "scene") ++scene_loads;
        if (kind == "weapon_switch" && scene_loads == 3 && level_2_weapon.empty()) level_2_weapon = e.value("weapon", "");
    }
    ASSERT_EQ(scene_loads, 3) << "level 1, the menus, level 2: " << r.output;
    EXPECT_EQ(level_2_weapon, c.level_2_weapon);

    auto after = engine::open_pref_store(profile);
    EXPECT_EQ(after->get_int("total_coins"), c.coins + s.credited - s.spent);
    if (c.buys) {
        EXPECT_GE(after->get_int("medic_pack_count"), 2) << "the first kits come with the first coins";
    }
}

TEST(BotStoreValues, a_damage_level_out_of_all_reason_is_read_as_the_first_and_the_bot_shops_on) {
    // An edited profile: the owned rifle's damage level at the bottom of an int,
    // on which the bot's sums over the upgrade table indexed outside it.
    auto profile = profile_with("int_min_damage", 4000);
    {
        auto prefs = engine::open_pref_store(profile);
        prefs->set_int("weapon_5_damage", INT_MIN);
        prefs->flush();
    }
    auto events = e2e::scratch("bot_store_int_min_damage.jsonl");
    auto r = e2e::run("--headless --autoplay --levels 1-2 --seed 1 --frames 900 --profile " + profile.string() +
                          " --events " + events.string(),
                      events.string());
    ASSERT_TRUE(r.exit_code == 0 || r.exit_code == 1) << r.output;
    EXPECT_EQ(e2e::count(r, "scene"), 3) << "level 1, the menus, level 2: " << r.output;
    EXPECT_FALSE(spending(r).spends.empty()) << "it shopped: " << r.output;
}

INSTANTIATE_TEST_SUITE_P(Profiles, BotStore,
                         ::testing::Values(Case{"poor", 10, false, "rifle_1"}, Case{"rich", 4000, true, "rifle_2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
