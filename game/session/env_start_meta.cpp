/*
 * Picks a sky index and applies the sky, ambient light and fog that go with it. The start mode
 * decides whether the index stays random or comes from the per-level list, and which fog values
 * follow. The per-level modes read GameManager::level_no, and the fog opt-out reads the spawned
 * layout, so game_starter's awake has to come first.
 */
#include "game/session/env_start_meta.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/session/array_start_pos.h"
#include "game/session/game_manager.h"
#include "game/shared/level_table.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

namespace {

constexpr float kRandomModeFogDensity = 0.005f;

// Converts 0-255 channels to 0-1 with full alpha, so 164 becomes about 0.643.
engine::vec4 rgb255(float r, float g, float b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

// Fog colours of the first three skies in the random mode; later skies keep the scene's fog.
const engine::vec4 kRandomModeFog[] = {rgb255(164, 141, 110), rgb255(132, 135, 131), rgb255(196, 90, 40)};

// Returns false when no layout is tagged env, so fog is then left as it is.
bool env_says_no_fog() {
    auto* environment = tagged_component<array_start_pos>(tags::env);
    return environment && environment->should_not_fog;
}

}  // namespace

// Sky and ambient light are looked up separately: an index with a sky but no ambient entry changes
// the sky, keeps the scene's ambient light and logs the gap.
void env_start_meta::apply_sky(int k) {
    auto& rs = engine::render_settings();
    const std::string sky = table_entry(skyboxes, k);
    if (!sky.empty()) rs.sky = sky;
    if (has_entry(ambient_color, k)) {
        rs.ambient_color = ambient_color[static_cast<std::size_t>(k)];
    } else {
        engine::log("env_start_meta: no ambient_color for sky " + std::to_string(k));
    }
}

void env_start_meta::start() {
    // Drawn in every mode, so the random sequence does not depend on the mode.
    int k = engine::random::range(0, static_cast<int>(skyboxes.size()));
    auto& rs = engine::render_settings();
    const int level = GameManager::level_no;
    switch (start_effects_type) {
    case start_effects::random:
        apply_sky(k);
        // The limit of 3 matches the number of entries in kRandomModeFog; change both together, or
        // the index runs past the array.
        if (k >= 0 && k < 3) {
            rs.fog_mode = engine::FogMode::exponential;
            rs.fog_density = kRandomModeFogDensity;
            rs.fog_color = kRandomModeFog[k];
        }
        break;
    case start_effects::random_after:
        // The list covers levels up to and including random_after_no; later levels keep the random
        // draw. With a limit of 10, level 10 uses its entry and level 11 is random.
        if (level <= random_after_no && has_entry(public_seq_array, level))
            k = public_seq_array[static_cast<std::size_t>(level)];
        apply_sky(k);
        // The directional light takes the same colour as the ambient light, so the two match for
        // the chosen sky.
        if (dir_light && has_entry(ambient_color, k)) dir_light->color = ambient_color[static_cast<std::size_t>(k)];
        if (fog_value == fog_use::use_fog) {
            if (has_entry(fog_color, k)) rs.fog_color = fog_color[static_cast<std::size_t>(k)];
            // The layout can only switch fog off here; nothing in this branch turns it on or sets
            // its density.
            if (env_says_no_fog()) rs.fog = false;
        }
        break;
    case start_effects::public_seq:
        // An entry of -1, or a level beyond the end of the list, keeps the random index.
        if (has_entry(public_seq_array, level) && public_seq_array[static_cast<std::size_t>(level)] != -1)
            k = public_seq_array[static_cast<std::size_t>(level)];
        apply_sky(k);
        if (fog_value == fog_use::use_fog) {
            // In this mode the fog colour comes from ambient_color; the fog_color list is read
            // only by random_after.
            if (has_entry(ambient_color, k)) rs.fog_color = ambient_color[static_cast<std::size_t>(k)];
            rs.fog_density = engine::random::range(fog_intial_value, fog_final_value);
        }
        break;
    // Leaves the scene's own sky, ambient light and fog untouched.
    case start_effects::seq:
        break;
    }
}

// Draws a new density only; the fog colour and mode chosen in start stay as they are.
void env_start_meta::fog_settings() {
    if (fog_value != fog_use::use_fog) return;
    engine::render_settings().fog_density = engine::random::range(fog_intial_value, fog_final_value);
}

VARNOK_REGISTER(env_start_meta) {
    reg.field("skyboxes", &env_start_meta::skyboxes)
        .field("ambient_color", &env_start_meta::ambient_color)
        .field("fog_color", &env_start_meta::fog_color)
        .field("public_seq_array", &env_start_meta::public_seq_array)
        .field("seq_array", &env_start_meta::seq_array)
        .field("random_after_no", &env_start_meta::random_after_no)
        .field("start_effects_type", &env_start_meta::start_effects_type)
        .field("fog_intial_value", &env_start_meta::fog_intial_value)
        .field("fog_final_value", &env_start_meta::fog_final_value)
        .field("fog_value", &env_start_meta::fog_value)
        .field("dir_light", &env_start_meta::dir_light)
        .handler("fog_settings", &env_start_meta::fog_settings);
}

}  // namespace game
