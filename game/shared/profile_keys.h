#pragma once
// Every key of the saved profile, with its kind and the value a fresh profile
// starts with. Components read and create keys only through these names, so a
// key keeps one kind and one spelling everywhere.
#include <optional>
#include <string>
#include <string_view>

namespace game::profile {

template <class T>
struct Key {
    using value_type = T;
    std::string_view name;
    // The first-run value (the first component to create the key stores it);
    // none when nothing creates the key before it is first written.
    std::optional<T> first_run = std::nullopt;
};
using IntKey = Key<int>;
using FloatKey = Key<float>;
using TextKey = Key<std::string_view>;

// A key built from a word and numbers; converts to a key for the length of the
// expression it appears in.
struct ComposedIntKey {
    std::string name;
    std::optional<int> first_run;
    operator IntKey() const { return {name, first_run}; }
};

// ---- progress and economy ----
inline constexpr IntKey total_coins{"total_coins", 10};
inline constexpr int total_coins_debug_first_run = 999999;    // debug builds start rich
inline constexpr int total_coins_testing_first_run = 20;      // boot's doNotIncreaseCoins in testing mode
inline constexpr IntKey levels_unlocked{"levels_unlocked", 1};
inline constexpr IntKey air_strike_count{"air_strike_count", 2};
inline constexpr IntKey medic_pack_count{"medic_pack_count", 3};
inline constexpr IntKey shield_count{"shield_count", 0};
inline constexpr IntKey armour_selected{"armour_selected", -1};  // -1 = no armour waiting
inline constexpr IntKey armour_equipped{"armour_equipped", 0};
inline constexpr IntKey saved_missiles{"saved_missiles", 0};
inline constexpr IntKey weapon_sel_1{"weapon_sel_1", 1};
inline constexpr IntKey grenade_count{"grenade_count", 2};

// "shield_" + armour kind: per-kind armour counter, never created up front.
ComposedIntKey shield(int armour_kind);
// "weapons_unlocked_" + n: 0/1, weapon n is owned. Weapon 5 is owned from the start.
ComposedIntKey weapons_unlocked(int weapon);
inline constexpr int first_owned_weapon = 5;
// "weapon_" + n + "_" + stat: upgrade level of one stat of weapon n.
ComposedIntKey weapon_stat(int weapon, std::string_view stat);

// ---- settings ----
inline constexpr FloatKey sen_value{"sen_value", 0.5f};
inline constexpr FloatKey sound_value{"sound_value", 0.5f};
inline constexpr FloatKey music_value{"music_value", 0.5f};
inline constexpr TextKey Music{"Music"};  // "yes" = muted; absent = not muted
inline constexpr TextKey Sound{"Sound"};
inline constexpr std::string_view muted = "yes";
inline constexpr std::string_view unmuted = "no";
inline constexpr IntKey language_selected{"language_selected", 1};
inline constexpr IntKey subtitles{"subtitles", 1};  // radio lines are subtitled; 0 = off
inline constexpr FloatKey scope_sen_value{"scope_sen_value", 1.0f};  // look speed through the scope
inline constexpr IntKey invert_look{"invert_look", 0};    // 1: dragging up tilts the view down
inline constexpr IntKey vibration{"vibration", 1};        // 0: no vibration on shots, hits and kills
inline constexpr IntKey left_handed{"left_handed", 0};    // 1: the HUD mirrored, fire on the left
inline constexpr IntKey colour_safe{"colour_safe", 0};    // 1: crosshair and markers in colours safe for red-green
inline constexpr IntKey graphics_quality{"graphics_quality", 2};  // 0 low, 1 medium, 2 high

// ---- prompts and consent ----
inline constexpr IntKey yes_no_rate_us{"yes_no_rate_us", -1};  // -1 not asked, 1 may show, 0 declined
inline constexpr int yes_no_rate_us_direct_first_run = 1;      // boot's can_show_direct_rate_us
inline constexpr IntKey rate_us_pressed{"rate_us_pressed", 0};
inline constexpr IntKey rate_us_propmt{"rate_us_propmt", 0};
inline constexpr IntKey share_us_propmt{"share_us_propmt"};
inline constexpr IntKey consent{"consent", -1};
inline constexpr IntKey video_watched{"video_watched", 0};
inline constexpr IntKey tut{"tut", 0};  // 1 camera step, 2 shot, 3 finished, 9 finished by the medic step

// ---- cross-promotion, ad pacing and analytics ----
inline constexpr TextKey which_country{"which_country", ""};
inline constexpr IntKey dev_rel{"dev_rel", 0};
inline constexpr IntKey level_start_count{"level_start_count", 1};
// "level_no_" + n + "_fail_count": failures of level n; created as 1 for levels 1 to 5.
ComposedIntKey level_fail_count(int level);
inline constexpr int fail_counted_levels = 5;
inline constexpr IntKey Admob_ad_count{"Admob_ad_count", 1};
inline constexpr IntKey Unity_ad_count{"Unity_ad_count", 1};
inline constexpr IntKey Home_ad_count{"Home_ad_count", 1};
inline constexpr IntKey Reward_ad_count{"Reward_ad_count", 1};
inline constexpr IntKey ads_bought{"ads_bought", 0};
inline constexpr IntKey RemoveAds{"RemoveAds"};
inline constexpr FloatKey fake_loading_time_factor{"fake_loading_time_factor", 6.0f};
inline constexpr FloatKey level_end_total_fps{"level_end_total_fps", 60.0f};

// ---- access (reads hit the store every time; writes replace at once) ----
bool has(std::string_view name);
int get(const IntKey& key, int fallback = 0);
float get(const FloatKey& key, float fallback = 0.f);
std::string get(const TextKey& key, std::string_view fallback = {});
void set(const IntKey& key, int value);
void set(const FloatKey& key, float value);
void set(const TextKey& key, std::string_view value);
// Read-modify-write of a counter, saturating at the ends of an int.
int add(const IntKey& key, int delta);
// a + b held within an int (counts near the top of an int stay at the top).
int saturating_add(int a, long long b);
// Stores `value` only when the key is absent; returns what the key holds afterwards.
int create(const IntKey& key, int value);
float create(const FloatKey& key, float value);
std::string create(const TextKey& key, std::string_view value);

}  // namespace game::profile
