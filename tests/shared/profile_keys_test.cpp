/*
 * Checks the saved profile's keys and the helpers that create, add to and read them. Composed keys
 * are compared by name and first-run value, while the other tests write through the helpers and
 * read the preferences back, so both the returned and the stored values are covered.
 */
#include "game/shared/profile_keys.h"

#include <climits>

#include "game/session/game_manager1.h"
#include "tests/support/game_test_support.h"

namespace profile = game::profile;

using ProfileKeys = game_test::GameWorld;

TEST_F(ProfileKeys, composed_keys_join_words_and_decimal_numbers) {
    struct Case {
        profile::ComposedIntKey key;
        const char* name;
        // Empty means the key has no first-run value, which differs from a first-run value of 0:
        // weapons_unlocked(2) has 0, shield(0) has none.
        std::optional<int> first_run;
    };
    const Case cases[] = {
        {profile::weapon_stat(3, "damage"), "weapon_3_damage", 1},
        {profile::weapon_stat(12, "clipsize"), "weapon_12_clipsize", 1},
        {profile::level_fail_count(2), "level_no_2_fail_count", 1},
        {profile::level_fail_count(5), "level_no_5_fail_count", 1},
        {profile::level_fail_count(6), "level_no_6_fail_count", std::nullopt},
        {profile::shield(0), "shield_0", std::nullopt},
        {profile::weapons_unlocked(5), "weapons_unlocked_5", 1},
        {profile::weapons_unlocked(2), "weapons_unlocked_2", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.first_run, c.first_run) << c.name;
    }
}

TEST_F(ProfileKeys, create_stores_only_when_absent_and_keeps_the_kind) {
    EXPECT_EQ(profile::create(profile::medic_pack_count, 1), 1);
    EXPECT_EQ(profile::create(profile::medic_pack_count, 3), 1) << "an existing value is kept";
    // The dereference needs a key that has a first-run value, as sen_value does.
    EXPECT_FLOAT_EQ(profile::create(profile::sen_value, *profile::sen_value.first_run), 0.5f);
    EXPECT_FLOAT_EQ(engine::prefs().get_float("sen_value"), 0.5f);
    // An int read of a key stored as a float gives the fallback, so the kind used for writing
    // matters to later readers.
    EXPECT_EQ(engine::prefs().get_int("sen_value", -1), -1) << "stored as a float";
    EXPECT_EQ(profile::create(profile::which_country, ""), "");
    EXPECT_TRUE(profile::has("which_country"));
    // The coins were never created here, so adding starts from 0 and returns the new total.
    EXPECT_EQ(profile::add(profile::total_coins, 25), 25);
    EXPECT_EQ(profile::add(profile::total_coins, -5), 20);
    EXPECT_EQ(profile::create(profile::shield(1), 0), 0);
    EXPECT_TRUE(profile::has("shield_1"));
}

TEST_F(ProfileKeys, counts_saturate_at_the_ends_of_an_int) {
    // Only 47 below INT_MAX, so adding 500 would overflow a plain int; the sum stops at the limit.
    // The lower end has room for 3 and is asked for 10.
    engine::prefs().set_int("total_coins", 2147483600);
    EXPECT_EQ(profile::add(profile::total_coins, 500), INT_MAX) << "a coin pack at the top";
    EXPECT_EQ(engine::prefs().get_int("total_coins"), INT_MAX);
    engine::prefs().set_int("total_coins", INT_MIN + 3);
    EXPECT_EQ(profile::add(profile::total_coins, -10), INT_MIN);
    EXPECT_EQ(profile::saturating_add(INT_MAX, INT_MAX), INT_MAX) << "doubled coins";
    EXPECT_EQ(profile::saturating_add(INT_MAX, 1), INT_MAX) << "the next level of the last one unlocked";
    EXPECT_EQ(profile::saturating_add(5, -7), -2);
}

TEST_F(ProfileKeys, mute_flags_follow_the_saved_yes_strings) {
    struct Case {
        const char* music;  // nullptr: absent
        const char* sound;
        bool music_muted, sound_muted;
    };
    // Just the exact lower-case "yes" mutes: "YES", an empty string and an absent key all leave
    // the sound on.
    const Case cases[] = {{nullptr, nullptr, false, false}, {"yes", "no", true, false}, {"no", "yes", false, true},
                          {"YES", "", false, false}};
    for (const auto& c : cases) {
        // A new store for each row, so that a null entry really is absent and not left from the
        // row before.
        engine::set_prefs(engine::make_memory_pref_store());
        if (c.music) profile::set(profile::Music, c.music);
        if (c.sound) profile::set(profile::Sound, c.sound);
        // The flags are static and are read right after the component is added, with no frame in
        // between. The last row also shows that a flag left true by the row before is set back to
        // false.
        world.create_object("menu")->add_component<game::GameManager1>();
        EXPECT_EQ(game::GameManager1::isMusicMute, c.music_muted) << (c.music ? c.music : "absent");
        EXPECT_EQ(game::GameManager1::isSoundMute, c.sound_muted) << (c.sound ? c.sound : "absent");
    }
}
