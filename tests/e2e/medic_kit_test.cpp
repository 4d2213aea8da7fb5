// The medic kit on the real content: a hurt player presses the HUD's medic-kit
// button and is back at full health; the kit count falls on the HUD and in the
// profile. A profile without the kit count, entering a level directly, starts
// with one kit.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/prefs.h"
#include "run_varnok.h"

namespace {

constexpr const char* kHealth = "HudCanvas/HealthBar/Value";
constexpr const char* kKits = "HudCanvas/Items/MedicKitButton/Count";
constexpr int kHurtAt = 30, kKitAt = 40;

}  // namespace

TEST(MedicKit, the_hud_button_heals_a_hurt_player_to_full_and_spends_one_saved_kit) {
    struct Case {
        const char* name;
        std::optional<int> saved;  // none: the key is deleted
        int kits;                  // what the level starts with
    };
    for (auto c : {Case{"two_saved", 2, 2}, Case{"key_deleted", std::nullopt, 1}}) {
        SCOPED_TRACE(c.name);
        const std::string tag = std::string("medic_") + c.name;
        auto profile = e2e::scratch(tag + ".db");
        {
            auto prefs = engine::open_pref_store(profile);
            prefs->set_int("armour_selected", -1);  // no armour to soak up the hit
            prefs->set_int("medic_pack_count", 5);
            if (c.saved) prefs->set_int("medic_pack_count", *c.saved);
            else prefs->delete_key("medic_pack_count");
            prefs->flush();
        }
        nlohmann::json a = nlohmann::json::array();
        a.push_back({{"frame", 2}, {"press", "StartCanvas/StartPanel/StartButton"}});
        // The hit an enemy shot delivers, a heavy one.
        a.push_back({{"frame", kHurtAt}, {"send", "make_damage"}, {"tag", "Player"}, {"value", 80.0}});
        for (const char* path : {kHealth, kKits}) {
            a.push_back({{"frame", kHurtAt + 2}, {"read", path}});
            a.push_back({{"frame", kKitAt + 2}, {"read", path}});
        }
        a.push_back({{"frame", kKitAt}, {"press", "HudCanvas/Items/MedicKitButton"}});
        auto script = e2e::scratch(tag + ".json");
        std::ofstream(script) << nlohmann::json{{"actions", a}}.dump();
        auto events = e2e::scratch(tag + ".jsonl");
        auto r = e2e::run("--headless --scene 1 --level 3 --frames 50 --seed 1 --profile " + profile.string() +
                              " --events " + events.string() + " --script " + script.string(),
                          events.string());
        ASSERT_EQ(r.exit_code, 0) << r.output;

        std::vector<std::string> health_before, health_after, kits_before, kits_after;
        std::vector<int> damage_reports;  // "health_changes" from the player, in order
        std::vector<nlohmann::json> used;
        std::vector<int> written;  // "medic_pack_count" as the run wrote it
        e2e::each_event(r, [&](const nlohmann::json& e, const std::string& kind, long long frame) {
            if (kind == "read" && e.value("shown", false)) {
                const std::string text = e["text"].is_string() ? e["text"].get<std::string>() : "";
                const bool before = frame <= kKitAt;
                if (e.value("path", "") == kHealth) (before ? health_before : health_after).push_back(text);
                if (e.value("path", "") == kKits) (before ? kits_before : kits_after).push_back(text);
            } else if (kind == "message" && e.value("name", "") == "health_changes") {
                damage_reports.push_back(std::stoi(e.value("value", "0")));
            } else if (kind == "item_used") {
                used.push_back(e);
            } else if (kind == "pref" && e.value("key", "") == "medic_pack_count") {
                written.push_back(e["value"].get<int>());
            }
        });
        EXPECT_EQ(health_before, std::vector<std::string>{"20"}) << "hurt by 80";
        EXPECT_EQ(kits_before, std::vector<std::string>{std::to_string(c.kits)});
        EXPECT_EQ(health_after, std::vector<std::string>{"100"}) << "the kit takes away all the damage";
        EXPECT_EQ(kits_after, std::vector<std::string>{std::to_string(c.kits - 1)});
        ASSERT_GE(damage_reports.size(), 2u);
        EXPECT_EQ(damage_reports[damage_reports.size() - 2], 80);
        EXPECT_EQ(damage_reports.back(), 0);
        ASSERT_EQ(used.size(), 1u);
        EXPECT_EQ(used[0].value("item", ""), "medic_kit");
        EXPECT_EQ(used[0].value("left", -1), c.kits - 1);
        // A deleted count is written as 1 when the level is entered, then the kit spends it.
        const std::vector<int> expected_writes = c.saved ? std::vector<int>{c.kits - 1} : std::vector<int>{1, 0};
        EXPECT_EQ(written, expected_writes);

        auto after = engine::open_pref_store(profile);
        ASSERT_TRUE(after->has_key("medic_pack_count"));
        EXPECT_EQ(after->get_int("medic_pack_count"), c.kits - 1);
    }
}
