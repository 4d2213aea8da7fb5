/*
 * Builds the numbered profile keys and passes every read and write straight to the engine's
 * preference store, caching nothing. A plain read of an absent key gives the caller's fallback,
 * not the key's first_run; nothing here consults first_run, so whoever creates a key passes the
 * starting value itself.
 */
#include "game/shared/profile_keys.h"

#include <algorithm>
#include <climits>

#include "engine/platform/prefs.h"

namespace game::profile {

ComposedIntKey shield(int armour_kind) { return {"shield_" + std::to_string(armour_kind), std::nullopt}; }

ComposedIntKey weapons_unlocked(int weapon) {
    return {"weapons_unlocked_" + std::to_string(weapon), weapon == first_owned_weapon ? 1 : 0};
}

ComposedIntKey weapon_stat(int weapon, std::string_view stat) {
    std::string name = "weapon_" + std::to_string(weapon) + "_";
    name += stat;
    return {std::move(name), 1};
}

ComposedIntKey level_fail_count(int level) {
    std::optional<int> first;
    // Level 5 starts at 1; level 0 or 6 gets no first-run value.
    if (level >= 1 && level <= fail_counted_levels) first = 1;
    return {"level_no_" + std::to_string(level) + "_fail_count", first};
}

bool has(std::string_view name) { return engine::prefs().has_key(name); }

int get(const IntKey& key, int fallback) { return engine::prefs().get_int(key.name, fallback); }
float get(const FloatKey& key, float fallback) { return engine::prefs().get_float(key.name, fallback); }
std::string get(const TextKey& key, std::string_view fallback) { return engine::prefs().get_string(key.name, fallback); }

void set(const IntKey& key, int value) { engine::prefs().set_int(key.name, value); }
void set(const FloatKey& key, float value) { engine::prefs().set_float(key.name, value); }
void set(const TextKey& key, std::string_view value) { engine::prefs().set_string(key.name, value); }

int add(const IntKey& key, int delta) {
    // A count saturates: coins near the top of an int plus a pack stay at the
    // top instead of wrapping to a debt.
    const int v = saturating_add(get(key), delta);
    set(key, v);
    return v;
}

int saturating_add(int a, long long b) {
    // Bounding b first keeps the long long sum from overflowing, and 2^40 is still far enough past
    // an int to saturate any a. For example, 2147483640 + 100 ends at 2147483647.
    const long long bound = std::clamp<long long>(b, -(1LL << 40), 1LL << 40);
    return static_cast<int>(std::clamp<long long>(a + bound, INT_MIN, INT_MAX));
}

int create(const IntKey& key, int value) {
    // An existing value wins: with 7 stored, create(key, 1) writes nothing and returns 7.
    if (!has(key.name)) set(key, value);
    return get(key);
}

float create(const FloatKey& key, float value) {
    if (!has(key.name)) set(key, value);
    return get(key);
}

std::string create(const TextKey& key, std::string_view value) {
    if (!has(key.name)) set(key, value);
    return get(key);
}

}  // namespace game::profile
