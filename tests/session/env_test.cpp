/*
 * Checks how the level-start component picks a sky, ambient colour, fog and light tint in each of
 * its modes, and how the toner strips meshes. The sky tests write known values into the global
 * render settings, load a small JSON scene, step it, then read the same settings back. Because
 * those settings and the level number are shared, the looping tests restore the settings and set a
 * seed before each case. A fixed seed makes the random picks predictable.
 */
#include "engine/physics/mesh_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/session/env_component_toner.h"
#include "game/session/env_start_meta.h"
#include "game/session/game_manager.h"
#include "tests/support/game_test_support.h"

using game::GameManager;
using nlohmann::json;

namespace {

// These baseline values differ from the colours and densities the sky tests configure, so a
// setting that was left alone can be told from one that was written.
const engine::vec4 kSceneFog{0.1f, 0.2f, 0.3f, 1.f};
const engine::vec4 kSceneAmbient{0.9f, 0.9f, 0.9f, 1.f};
constexpr float kSceneDensity = 0.02f;

// The palette as scene data, with three channels per entry. It must stay in the same order as the
// vec4 overload below, which gives the expected colours with alpha 1.
json ambient() { return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}}; }
engine::vec4 ambient(int k) {
    const engine::vec4 a[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    return a[k];
}

class SkyChooser : public game_test::GameWorld {
protected:
    // Also called by hand at the top of each looped case, since the previous case has already
    // overwritten the global settings.
    void SetUp() override {
        auto& rs = engine::render_settings();
        rs.sky = "scene_sky";
        rs.fog = true;
        rs.fog_color = kSceneFog;
        rs.ambient_color = kSceneAmbient;
        rs.fog_density = kSceneDensity;
    }
    // A scene with the chooser, a directional light and (optionally) a level environment.
    void run(const json& chooser, bool env_says_no_fog = false) {
        // Works on a copy, so the caller's JSON stays as it was while the component type and the
        // light's name are filled in.
        json c = chooser;
        c["type"] = "env_start_meta";
        c["dir_light"] = "sun";
        // The light starts white, so any tint shows up in light_colour().
        json objects = {{{"name", "meta"}, {"components", {c}}},
                        {{"name", "sun"}, {"components", {{{"type", "Light"}, {"color", {1, 1, 1, 1}}}}}}};
        // The environment is found by its tag and carries the flag that switches fog off. Without
        // this object nothing in the scene asks for that.
        if (env_says_no_fog)
            objects.push_back({{"name", "layout"},
                               {"tag", "env"},
                               {"components", {{{"type", "array_start_pos"}, {"should_not_fog", true}}}}});
        load(json{{"objects", objects}}.dump());
        step();
    }
    engine::vec4 light_colour() { return world.find("sun")->get_component<engine::Light>()->color; }
};


}  // namespace

TEST_F(SkyChooser, random_mode_sets_sky_and_ambient_and_the_first_three_skies_bring_their_fog) {
    struct Case {
        int k;
        bool fog_changed;
        engine::vec4 fog;
    };
    const Case cases[] = {{0, true, {164 / 255.f, 141 / 255.f, 110 / 255.f, 1}},
                          {1, true, {132 / 255.f, 135 / 255.f, 131 / 255.f, 1}},
                          {2, true, {196 / 255.f, 90 / 255.f, 40 / 255.f, 1}},
                          {3, false, kSceneFog}};
    for (const auto& c : cases) {
        SetUp();
        // Picks a seed whose draw from the four skies gives k, so each case knows its sky in
        // advance. It has to be set before run(), where the draw happens.
        engine::random::seed(game_test::seed_giving(c.k, 0, 4));
        run({{"start_effects_type", "random"}, {"skyboxes", {"dawn", "dusk", "desert", "storm"}}, {"ambient_color", ambient()}});
        auto& rs = engine::render_settings();
        const char* skies[] = {"dawn", "dusk", "desert", "storm"};
        EXPECT_EQ(rs.sky, skies[c.k]);
        EXPECT_EQ(rs.ambient_color, ambient(c.k));
        EXPECT_EQ(rs.fog_color, c.fog) << c.k;
        // The fourth sky has no fog of its own, so index 3 must keep both the scene's fog colour
        // and its 0.02 density.
        EXPECT_FLOAT_EQ(rs.fog_density, c.fog_changed ? 0.005f : kSceneDensity) << c.k;
        EXPECT_EQ(light_colour(), engine::vec4(1.f, 1.f, 1.f, 1.f)) << "only random_after tints the light";
    }
}

TEST_F(SkyChooser, an_empty_sky_entry_keeps_the_scene_sky) {
    // The single ambient entry is green, which equals ambient(1). The blank sky name skips only
    // the sky, and the ambient colour is still applied.
    run({{"start_effects_type", "random"}, {"skyboxes", {""}}, {"ambient_color", {{0, 1, 0}}}});
    EXPECT_EQ(engine::render_settings().sky, "scene_sky");
    EXPECT_EQ(engine::render_settings().ambient_color, ambient(1));
}

TEST_F(SkyChooser, random_after_follows_the_level_table_up_to_its_bound) {
    struct Case {
        const char* what;
        int level;
        bool no_fog_env;
        const char* fog_value;
        int k;             // expected sky index; -1 = drawn at random
        bool fog_on;
    };
    // The level number indexes public_seq_array {0, 2, 3, 1}: level 2 gives sky 3 ("d") and level
    // 1 gives sky 2 ("c"). Level 5 lies beyond random_after_no, which is 3, so the seeded draw
    // decides.
    const Case cases[] = {
        {"level inside the bound uses the table", 2, false, "use_fog", 3, true},
        {"the environment switches fog off", 1, true, "use_fog", 2, false},
        {"no_fog leaves fog alone", 1, true, "no_fog", 2, true},
        {"beyond the bound the sky is random", 5, false, "use_fog", -1, true},
    };
    for (const auto& c : cases) {
        SetUp();
        // Set before the scene runs, because the chooser reads the level while starting up.
        GameManager::level_no = c.level;
        engine::random::seed(game_test::seed_giving(0, 0, 4));
        run({{"start_effects_type", "random_after"},
             {"skyboxes", {"a", "b", "c", "d"}},
             {"ambient_color", ambient()},
             {"fog_color", {{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}, {0.5, 0.5, 0}}},
             {"public_seq_array", {0, 2, 3, 1}},
             {"random_after_no", 3},
             {"fog_value", c.fog_value}},
            c.no_fog_env);
        auto& rs = engine::render_settings();
        const int k = c.k < 0 ? 0 : c.k;  // the seed draws 0
        EXPECT_EQ(rs.sky, std::string(1, static_cast<char>('a' + k))) << c.what;
        // In this mode the picked ambient colour tints the directional light, unlike in random
        // mode.
        EXPECT_EQ(light_colour(), ambient(k)) << c.what;
        EXPECT_EQ(rs.fog, c.fog_on) << c.what;
        EXPECT_FLOAT_EQ(rs.fog_density, kSceneDensity) << c.what << ": density untouched in this mode";
        // The fog colour follows fog_value alone. The case whose environment turns fog off still
        // expects fogs[2], while no_fog keeps the scene's colour.
        if (std::string(c.fog_value) == "use_fog") {
            const engine::vec4 fogs[] = {{0.5, 0, 0, 1}, {0, 0.5, 0, 1}, {0, 0, 0.5, 1}, {0.5, 0.5, 0, 1}};
            EXPECT_EQ(rs.fog_color, fogs[k]) << c.what;
        } else {
            EXPECT_EQ(rs.fog_color, kSceneFog) << c.what;
        }
    }
}

TEST_F(SkyChooser, public_seq_uses_the_table_unless_minus_one_and_fogs_with_the_ambient_colour) {
    struct Case {
        int level;
        int k;
    };
    // Level 1 reads entry 1 of {0, 2, -1}, which is sky 2.
    const Case cases[] = {{1, 2}, {2, 0}, {9, 0}};  // level 2 has -1, level 9 is past the table: the seed draws 0
    for (const auto& c : cases) {
        SetUp();
        GameManager::level_no = c.level;
        engine::random::seed(game_test::seed_giving(0, 0, 4));
        run({{"start_effects_type", "public_seq"},
             {"skyboxes", {"a", "b", "c", "d"}},
             {"ambient_color", ambient()},
             {"public_seq_array", {0, 2, -1}},
             {"fog_intial_value", 0.003},
             {"fog_final_value", 0.005}});
        auto& rs = engine::render_settings();
        EXPECT_EQ(rs.sky, std::string(1, static_cast<char>('a' + c.k))) << c.level;
        EXPECT_EQ(rs.fog_color, ambient(c.k)) << c.level;
        // The density is drawn between the two configured values, so only its bounds are checked.
        EXPECT_GE(rs.fog_density, 0.003f);
        EXPECT_LE(rs.fog_density, 0.005f);
    }
}

TEST_F(SkyChooser, seq_mode_changes_nothing) {
    // Skies and ambient colours are supplied here on purpose, so unchanged settings show that the
    // mode ignores them.
    run({{"start_effects_type", "seq"}, {"skyboxes", {"a", "b"}}, {"ambient_color", ambient()}});
    auto& rs = engine::render_settings();
    EXPECT_EQ(rs.sky, "scene_sky");
    EXPECT_EQ(rs.ambient_color, kSceneAmbient);
    EXPECT_EQ(rs.fog_color, kSceneFog);
    EXPECT_FLOAT_EQ(rs.fog_density, kSceneDensity);
}

TEST_F(SkyChooser, fog_settings_draws_a_density_only_when_fog_is_in_use) {
    // Equal ends make the drawn density exactly 0.01. The seq mode leaves the density alone at
    // start, so the change must come from the message.
    run({{"start_effects_type", "seq"}, {"fog_intial_value", 0.01}, {"fog_final_value", 0.01}});
    world.find("meta")->send_message("fog_settings");
    EXPECT_FLOAT_EQ(engine::render_settings().fog_density, 0.01f);
    // Puts the baseline back, so a second draw, which could only give 0.01, would be noticed.
    engine::render_settings().fog_density = kSceneDensity;
    world.find("meta")->get_component<game::env_start_meta>()->fog_value = game::fog_use::no_fog;
    world.find("meta")->send_message("fog_settings");
    EXPECT_FLOAT_EQ(engine::render_settings().fog_density, kSceneDensity);
}

TEST_F(SkyChooser, the_toner_strips_shadows_and_every_mesh_collider) {
    // The wall has both components, the crate only a renderer and the ground only a collider, so
    // each kind of stripping is also tested without the other component present.
    load(R"({"objects": [
      {"name": "toner", "components": [{"type": "env_component_toner"}]},
      {"name": "wall", "components": [{"type": "MeshRenderer"}, {"type": "MeshCollider"}]},
      {"name": "crate", "components": [{"type": "MeshRenderer"}]},
      {"name": "ground", "components": [{"type": "MeshCollider"}]}
    ]})");
    step();
    for (const char* n : {"wall", "crate"}) {
        auto* mesh = world.find(n)->get_component<engine::MeshRenderer>();
        EXPECT_FALSE(mesh->cast_shadows) << n;
        EXPECT_FALSE(mesh->receive_shadows) << n;
    }
    EXPECT_EQ(world.find("wall")->get_component<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(world.find("ground")->get_component<engine::MeshCollider>(), nullptr);
    // Only the collider goes; the wall must still be drawn.
    EXPECT_NE(world.find("wall")->get_component<engine::MeshRenderer>(), nullptr);
}
