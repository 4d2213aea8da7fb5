#pragma once
// What a run's event log says its profile must hold afterwards: coins credited and
// spent, levels unlocked, items bought and used, and the analytics counters, each
// from the events of the part that owns it, starting from the values the first
// creator of each key writes on the bot's way in (the gameplay scene first, the main
// menu after a won level). Coins credited for a won level are checked against the
// kills, head shots and vehicles the same attempt's events show.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/prefs.h"

namespace e2e {

struct ProfileAccount {
    // Key -> value the profile must hold.
    std::map<std::string, int> expected;
    // Keys whose reader default stands for absence (the analytics counters start at 1).
    std::map<std::string, int> absent_reads;
    // Events that contradict each other (a credit that the attempt's kills do not give).
    std::vector<std::string> faults;
    int levels_won = 0, levels_lost = 0, spends = 0;
};

inline ProfileAccount account_for(const std::vector<nlohmann::json>& events) {
    ProfileAccount a;
    auto& m = a.expected;
    auto value = [&](const std::string& key, int fallback) {
        auto it = m.find(key);
        return it == m.end() ? fallback : it->second;
    };
    auto create = [&](const std::string& key, int v) { m.try_emplace(key, v); };
    struct Attempt {
        int kills = 0, heads = 0, helis = 0, humvees = 0;
    } attempt;
    int unity_shown = 0, reported_starts = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        const std::string kind = e.value("kind", "");
        const std::string where = " (event " + std::to_string(i) + ": " + e.dump() + ")";
        if (kind == "scene" && e.value("name", "") == "1") {
            attempt = {};
            // The item controller's start values, then armour waiting for this level
            // (read with 0 for absent) is put on and its counter spent.
            create("air_strike_count", 1);
            create("medic_pack_count", 1);
            create("shield_count", 0);
            // The spawner's start value; it is only ever lowered to the rockets left.
            create("saved_missiles", 0);
            if (const int k = value("armour_selected", 0); k != -1) {
                const std::string shield = "shield_" + std::to_string(k);
                m[shield] = std::max(0, value(shield, 0) - 1);
                m["armour_selected"] = -1;
            }
        } else if (kind == "scene" && e.value("name", "") == "main_menu") {
            create("total_coins", 10);
            create("levels_unlocked", 1);
            create("air_strike_count", 2);
            create("medic_pack_count", 2);
            create("armour_selected", -1);
            create("armour_equipped", 0);
        } else if (kind == "message" && e.value("name", "") == "update_soldier_killed") {
            ++attempt.kills;
        } else if (kind == "shot" && e.value("head", false)) {
            ++attempt.heads;
        } else if (kind == "vehicle_destroyed") {
            const std::string v = e.value("vehicle", "");
            if (v == "helicopter") ++attempt.helis;
            if (v == "humvee") ++attempt.humvees;
        } else if (kind == "coins") {
            const int credited = e.value("credited", 0);
            m["total_coins"] = value("total_coins", 0) + credited;
            if (e.value("reason", "") == "level_won") {
                // r x kills + 10 x helicopters + 5 x (humvees + head shots), r one of 3, 4, 5.
                const int rest = credited - 10 * attempt.helis - 5 * (attempt.humvees + attempt.heads);
                bool fits = false;
                for (int r = 3; r <= 5; ++r) fits = fits || rest == r * attempt.kills;
                if (!fits)
                    a.faults.push_back(std::to_string(credited) + " coins for " + std::to_string(attempt.kills) +
                                       " kills, " + std::to_string(attempt.heads) + " head shots, " +
                                       std::to_string(attempt.helis) + " helicopters, " +
                                       std::to_string(attempt.humvees) + " humvees" + where);
                const int u = value("levels_unlocked", 1);
                if (e.value("level", 0) >= u) {
                    if (u == 9) m["air_strike_count"] = value("air_strike_count", 0) + 3;
                    m["levels_unlocked"] = u + 1;
                }
            }
        } else if (kind == "coins_spent") {
            ++a.spends;
            const int price = e.value("price", 0);
            if (price <= 0) a.faults.push_back("a spend of no coins" + where);
            m["total_coins"] = value("total_coins", 0) - price;
            if (e.value("coins", -1) != m["total_coins"])
                a.faults.push_back("coins after the spend are not the coins before less the price" + where);
            const std::string key = e.value("key", ""), item = e.value("item", "");
            const int now = e.value("value", 0);
            const auto before = m.find(key);
            // What was bought lands on the count as it stands, kits used included.
            if (key.empty()) a.faults.push_back("a spend that names no key" + where);
            else if (item == "weapon" && (now != 1 || value(key, 0) != 0))
                a.faults.push_back("a weapon bought that was owned, or not marked owned" + where);
            else if (item == "upgrade" && before != m.end() && now != before->second + 1)
                a.faults.push_back("an upgrade that is not the next level" + where);
            else if ((item == "medic_pack" || item == "air_strike") && now <= value(key, 0))
                a.faults.push_back("a pack bought that did not add to the count" + where);
            else if (item == "armour" && now != 0) a.faults.push_back("armour bought but not selected" + where);
            if (!key.empty()) m[key] = now;
            if (item == "armour") m["armour_equipped"] = 1;
        } else if (kind == "item_used") {
            const std::string key = e.value("item", "") == "air_strike" ? "air_strike_count" : "medic_pack_count";
            m[key] = value(key, 0) - 1;
            if (e.value("left", -1) != m[key]) a.faults.push_back("items left differ from those bought less used" + where);
        } else if (kind == "level_end") {
            const bool won = e.value("won", false);
            won ? ++a.levels_won : ++a.levels_lost;
            const int level = e.value("level", 0);
            if (!won && level >= 1 && level <= 5) {
                const std::string key = "level_no_" + std::to_string(level) + "_fail_count";
                m[key] = value(key, 1) + 1;
            }
        } else if (kind == "ad" && e.value("op", "") == "interstitial" && e.value("outcome", "") == "shown" &&
                   e.value("shown_by", "") == "unity") {
            ++unity_shown;
        } else if (kind == "analytics" && e.value("event", "").ends_with("_Level_Start")) {
            ++reported_starts;
        }
    }
    // Counters kept as "reported so far, plus one": absent reads as 1.
    if (unity_shown) m["Unity_ad_count"] = 1 + unity_shown;
    if (reported_starts) m["level_start_count"] = 1 + reported_starts;
    a.absent_reads = {{"Unity_ad_count", 1}, {"level_start_count", 1}};
    for (int n = 1; n <= 5; ++n) a.absent_reads["level_no_" + std::to_string(n) + "_fail_count"] = 1;
    for (auto& [k, v] : a.absent_reads) m.try_emplace(k, v);
    return a;
}

// Every difference between the profile file and the account, one line each.
inline std::vector<std::string> differences(const ProfileAccount& a, const std::filesystem::path& profile) {
    std::vector<std::string> out;
    auto store = engine::open_pref_store(profile);
    for (auto& [key, want] : a.expected) {
        const bool present = store->has_key(key);
        auto fallback = a.absent_reads.find(key);
        if (!present && fallback != a.absent_reads.end() && fallback->second == want) continue;
        if (!present) out.push_back(key + ": absent, the events account for " + std::to_string(want));
        else if (store->get_int(key, -999999) != want)
            out.push_back(key + ": " + std::to_string(store->get_int(key, -999999)) + ", the events account for " +
                          std::to_string(want));
    }
    return out;
}

}  // namespace e2e
