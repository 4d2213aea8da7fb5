/*
 * Checks how a level is set up from its layout and how play then begins. scene() registers the
 * layout and enemy templates and returns a JSON scene that refers to them by name; loading it runs
 * game_starter, which corrects the level number, places the layout, the player and the first
 * enemies, and leaves the world stopped behind the start panel. start_the_game() then sets time
 * running. The tests read the results from the world, the event log and the captured log lines,
 * and choose the level through the static GameManager::level_no before loading.
 */
#include "game/session/game_starter.h"

#include "engine/ui/text.h"
#include "game/session/array_start_pos.h"
#include "game/session/game_manager.h"
#include "game/session/in_game_gui.h"
#include "game/session/tutorial.h"
#include "tests/support/game_test_support.h"

using game::game_starter;
using game::GameManager;
using nlohmann::json;

namespace {

// A layout with three soldier spawn points (at x = 10, 20, 30 from its root),
// the player's post and a tutorial enemy point.
json layout(const json& level_elements, bool tutorial_level = false) {
    // In nlohmann::json a braced list whose items are all pairs beginning with a string becomes an
    // object, and other lists become arrays. The extra braces around a single component or child
    // matter: without them the list would collapse into the object itself.
    return {{"name", "layout"},
            {"tag", "env"},
            {"components",
             {{{"type", "array_start_pos"},
               {"env", "env2"},
               {"_is_Tut_Level", tutorial_level},
               {"tut_Enemy_Pos", "tut_point"},
               {"array_enemy_pos", {"p0", "p1", "p2"}},
               {"level_elements", level_elements},
               {"player_start_pos", "post"}}}},
            {"children",
             {{{"name", "p0"}, {"position", {10, 0, 0}}},
              {{"name", "p1"}, {"position", {20, 0, 0}}},
              {{"name", "p2"}, {"position", {30, 0, 0}}},
              {{"name", "post"}, {"position", {1, 2, 3}}},
              {{"name", "tut_point"}, {"position", {5, 0, 5}}}}}};
}

struct SceneOptions {
    // Each number is an index into the enemy template list that scene() builds: 0 is the soldier
    // and 5 is gs_five, so this default asks for soldier, soldier, gs_five, soldier.
    json level_elements = {0, 0, 5, 0};
    bool tutorial_level = false;
    int enemy_templates = 6;
    bool play_it_is = false;
    bool with_sound = false;
    bool with_ads = false;
};

// Layout templates for levels 1 and 2 (level 2 placed at x = 100, turned 90
// degrees), the enemy templates, terrain variants, HUD, player, start panel.
std::string scene(const SceneOptions& o) {
    // Templates are registered here as a side effect, so a test must call scene() with its options
    // before loading. A later call registers the same names again with its own layout.
    game_test::add_template("gs_layout", layout(o.level_elements, o.tutorial_level).dump());
    game_test::add_template("gs_soldier", R"({"name": "soldier", "tag": "enemy_soldier"})");
    game_test::add_template("gs_other", R"({"name": "other", "tag": "Enemy"})");
    game_test::add_template("gs_five", R"({"name": "five", "tag": "Enemy"})");
    game_test::add_template("gs_tut", R"({"name": "tut_enemy", "tag": "enemy_soldier"})");
    json prefabs = json::array({"gs_soldier"});
    // With the default six templates the valid indices run from 0 to 5: soldier, four times
    // gs_other, then gs_five. Entries such as 9 or -1 in a layout therefore point at nothing.
    for (int i = 1; i < o.enemy_templates; ++i) prefabs.push_back(i == 5 ? "gs_five" : "gs_other");
    json objects = json::array();
    // This object has to stay first: one test edits its env_array through
    // objects[0].components[0]. Index 0 of env_array and env_array_pos is null because levels
    // count from 1, so the level number is the index itself.
    objects.push_back({{"name", "setup"},
                       {"components",
                        {{{"type", "game_starter"},
                          {"env", {"env1", "env2", "env3"}},
                          {"env_array", {nullptr, "gs_layout", "gs_layout"}},
                          {"env_array_pos", {nullptr, "pos1", "pos2"}},
                          {"prefabs_enemy_objs", prefabs},
                          {"Tut_Enemy", "gs_tut"},
                          {"level_show_text", "panel/level_text"},
                          {"start_panel", "panel"},
                          {"start_objs", {"hud_piece", nullptr}},
                          {"Tutorial", "tutorial"},
                          {"play_it_is", o.play_it_is}}}}});
    for (const char* n : {"env1", "env2", "env3"}) objects.push_back({{"name", n}});
    objects.push_back({{"name", "pos1"}, {"position", {0, 0, 0}}});
    objects.push_back({{"name", "pos2"}, {"position", {100, 0, 0}}, {"rotation", {0, 90, 0}}});
    objects.push_back({{"name", "hud"}, {"tag", "ingamegui"}, {"components", {{{"type", "InGameGUI"}}}}});
    objects.push_back({{"name", "player"}, {"tag", "Player"}});
    objects.push_back({{"name", "camera"}, {"tag", "MainCamera"}});
    objects.push_back({{"name", "panel"}, {"children", {{{"name", "level_text"}, {"components", {{{"type", "Text"}}}}}}}});
    objects.push_back({{"name", "hud_piece"}});
    objects.push_back({{"name", "tutorial"}, {"tag", "tutorial"}, {"components", {{{"type", "tutorial"}}}}});
    if (o.with_sound) objects.push_back({{"name", "sound"}, {"tag", "interactive_sound"}});
    if (o.with_ads) objects.push_back({{"name", "ads"}, {"tag", "ads_obj"}});
    return json{{"objects", objects}}.dump();
}


class LevelSetUp : public game_test::GameWorld {
protected:
    void SetUp() override {
        // Level 2 uses the moved and turned layout; tests that compare plain spawn coordinates
        // switch to level 1, whose layout stands unturned at the origin.
        GameManager::level_no = 2;
    }
    game_starter* starter() { return world.find("setup")->get_component<game_starter>(); }
    game::InGameGUI* gui() { return world.find("hud")->get_component<game::InGameGUI>(); }
    // Spawns of enemy templates in order, as (template, x position).
    std::vector<std::pair<std::string, float>> enemy_spawns() {
        std::vector<std::pair<std::string, float>> out;
        for (auto& e : log.of_kind("spawn")) {
            std::string t = e.fields["template"];
            // The layout is logged as a spawn as well, so it is left out to keep the list to
            // enemies.
            if (t != "gs_layout") out.emplace_back(t, game_test::spawn_position(e).x);
        }
        return out;
    }
};

}  // namespace

TEST_F(LevelSetUp, starting_enemies_go_round_the_spawn_points_from_a_random_start) {
    struct Case {
        const char* what;
        json elements;
        std::vector<std::pair<std::string, float>> spawns;
        std::vector<int> soldier_ids;
        int bad_entries;
    };
    // The seed makes the first point index 2, at x = 30, and the index then wraps: 2, 0, 1, 2
    // gives x = 30, 10, 20, 30. In the first case gs_five takes index 1 without a "my_spawn_id"
    // message, so the ids told are 2, 0, 2. In {0, 9, 0} the 9 is skipped without moving on, so
    // the second soldier still gets index 0, at x = 10.
    const Case cases[] = {
        {"a valid non-soldier uses a point but is told nothing", {0, 0, 5, 0},
         {{"gs_soldier", 30}, {"gs_soldier", 10}, {"gs_five", 20}, {"gs_soldier", 30}}, {2, 0, 2}, 0},
        {"an invalid entry uses up no point", {0, 9, 0}, {{"gs_soldier", 30}, {"gs_soldier", 10}}, {2, 0}, 1},
        {"a negative entry is skipped too", {-1, 0}, {{"gs_soldier", 30}}, {2}, 1},
    };
    // At level 1 the points keep x = 10, 20 and 30. The 90 degree turn of level 2 would move that
    // spread onto the z axis, leaving x the same for all three.
    GameManager::level_no = 1;
    for (const auto& c : cases) {
        log.events.clear();
        lines.clear();
        SceneOptions o;
        o.level_elements = c.elements;
        const std::string text = scene(o);
        // Seeded after the scene text is built and right before the load, so that the choice of
        // starting point is the draw the seed was picked for.
        engine::random::seed(game_test::seed_giving(2, 0, 3));
        load(text);
        EXPECT_EQ(enemy_spawns(), c.spawns) << c.what;
        EXPECT_EQ(log.int_values("my_spawn_id"), c.soldier_ids) << c.what;
        for (auto& m : log.messages("my_spawn_id")) EXPECT_EQ(m.fields["tag"], "enemy_soldier") << c.what;
        EXPECT_EQ(lines.count("see your input regarding generation of the enemies"), c.bad_entries) << c.what;
    }
}

TEST_F(LevelSetUp, the_tutorial_level_places_only_the_tutorial_enemy) {
    SceneOptions o;
    // The layout still lists four ordinary enemies, so a single spawn proves that the flag
    // replaces the list and does not add to it.
    o.tutorial_level = true;
    load(scene(o));
    auto spawns = enemy_spawns();
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].first, "gs_tut");
    EXPECT_EQ(game_starter::enemy_position, 0);
    EXPECT_TRUE(log.messages("my_spawn_id").empty());
}

TEST_F(LevelSetUp, level_numbers_outside_the_layouts_become_level_1) {
    struct Case {
        int session_level;
        int level;
        bool logged;
    };
    // env_array has three entries, so 2 is the last level and 3 the first one past the end. Both 0
    // and too high a number become 1, but just the latter is logged. The correction must reach
    // GameManager too, since other code reads the level there.
    const Case cases[] = {{0, 1, false}, {99, 1, true}, {3, 1, true}, {2, 2, false}, {1, 1, false}};
    for (const auto& c : cases) {
        lines.clear();
        GameManager::level_no = c.session_level;
        load(scene({}));
        EXPECT_EQ(starter()->level_no, c.level) << c.session_level;
        EXPECT_EQ(GameManager::level_no, c.level) << c.session_level;
        EXPECT_EQ(lines.contains("level number is greater than what we have made"), c.logged) << c.session_level;
    }
}

TEST_F(LevelSetUp, the_layout_lands_at_its_place_moves_the_player_and_shows_its_terrain) {
    load(scene({}));
    auto* env = world.find_with_tag("env");
    ASSERT_NE(env, nullptr);
    EXPECT_NEAR(env->transform().position().x, 100.f, 1e-4f);
    EXPECT_NEAR(env->transform().euler_angles().y, 90.f, 1e-3f);
    // The post at (1, 2, 3) of a layout turned 90 degrees about Y at x = 100.
    auto p = world.find("player")->transform().position();
    // A turn of 90 degrees about Y takes (x, z) to (z, -x), so the post's (1, 3) becomes (3, -1);
    // adding the layout's x = 100 gives 103 and -1, with the height unchanged.
    EXPECT_NEAR(p.x, 103.f, 1e-4f);
    EXPECT_NEAR(p.y, 2.f, 1e-4f);
    EXPECT_NEAR(p.z, -1.f, 1e-4f);
    EXPECT_FALSE(any("env1")->active_self());
    EXPECT_TRUE(any("env2")->active_self());
    EXPECT_FALSE(any("env3")->active_self());
}

TEST_F(LevelSetUp, an_empty_layout_entry_leaves_the_level_bare) {
    GameManager::level_no = 1;
    std::string text = scene({});
    auto j = json::parse(text);
    // Level 1 reads index 1, now null. With no layout there is nothing to name a terrain or list
    // enemies, so both stay untouched.
    j["objects"][0]["components"][0]["env_array"] = {nullptr, nullptr, "gs_layout"};
    load(j.dump());
    EXPECT_EQ(world.find_with_tag("env"), nullptr);
    EXPECT_TRUE(enemy_spawns().empty());
    EXPECT_TRUE(any("env1")->active_self()) << "terrain left as the scene has it";
}

TEST_F(LevelSetUp, play_as_built_skips_the_set_up_but_counts_the_start) {
    SceneOptions o;
    o.play_it_is = true;
    // Level 0 would normally be corrected to 1; finding it still 0 shows that this step is skipped
    // along with the layout.
    GameManager::level_no = 0;
    load(scene(o));
    EXPECT_EQ(world.find_with_tag("env"), nullptr);
    EXPECT_EQ(GameManager::level_no, 0);
    EXPECT_EQ(GameManager::level_start_count, 1);
}

TEST_F(LevelSetUp, the_world_waits_behind_the_start_panel_and_starts_once) {
    SceneOptions o;
    o.with_sound = true;
    load(scene(o));
    step();
    EXPECT_EQ(world.time().time_scale, 0.f);
    EXPECT_EQ(gui()->Mode, game::PlayMode::not_started);
    EXPECT_FALSE(any("hud_piece")->active_self());
    EXPECT_EQ(world.find("panel/level_text")->get_component<engine::Text>()->text, "2");

    starter()->start_the_game();
    // The second call must change nothing. The single click sound and single "tut_manager not
    // found" line checked below would both be doubled if it ran the start again.
    starter()->start_the_game();
    EXPECT_EQ(world.time().time_scale, 1.f);
    EXPECT_EQ(gui()->Mode, game::PlayMode::playing);
    EXPECT_TRUE(any("hud_piece")->active_self());
    EXPECT_FALSE(any("panel")->active_self());
    EXPECT_FALSE(starter()->enabled());
    EXPECT_EQ(lines.count("tut_manager not found"), 1);
    EXPECT_EQ(log.messages("play_click_sound").size(), 1u);
    // On level 2 this test accepts the cue being played or not, but never twice; on level 1 it is
    // certain, as the tutorial test checks.
    EXPECT_LE(log.messages("play_kill_them_all").size(), 1u);

    // The gun may fire 0.3 s of game time after play starts.
    EXPECT_FALSE(gui()->can_fire);
    // 17 frames are 0.283 s and 19 are 0.317 s. Frame 18 falls on 0.3 s itself, where rounding
    // could decide either way, so it is not checked.
    step(17);
    EXPECT_FALSE(gui()->can_fire);
    step(2);
    EXPECT_TRUE(gui()->can_fire);
}

TEST_F(LevelSetUp, play_start_calls_the_tutorial_and_its_hint_manager) {
    struct Case {
        int level;
        bool tutorial_running;
        int tut;  // the saved progress the scene's tutorial starts from
        bool camera_step;
    };
    // The camera step needs both level 1 and a running tutorial; the second and third cases each
    // take one of these away. "custom_start" goes to the hint manager in all three.
    const Case cases[] = {{1, true, 0, true}, {1, false, 2, false}, {2, true, 0, false}};
    for (const auto& c : cases) {
        log.events.clear();
        GameManager::level_no = c.level;
        game::tutorial::is_tut_running = c.tutorial_running;
        // Saved before the load, because the scene's tutorial takes its progress from the
        // preferences when it starts.
        engine::prefs().set_int("tut", c.tut);
        SceneOptions o;
        o.with_sound = true;
        std::string text = scene(o);
        auto j = json::parse(text);
        // The shared scene has no object with this tag, so it is added here to receive
        // "custom_start".
        j["objects"].push_back({{"name", "hints"}, {"tag", "tut_manager"}});
        load(j.dump());
        step();
        starter()->start_the_game();
        EXPECT_EQ(log.messages("custom_start").size(), 1u);
        EXPECT_EQ(log.messages("camera_move_tut").size(), c.camera_step ? 1u : 0u) << c.level;
        if (c.level == 1) {
            EXPECT_EQ(log.messages("play_kill_them_all").size(), 1u) << "level 1 always";
        }
    }
}

TEST_F(LevelSetUp, house_ads_are_asked_for_at_every_second_scene_start) {
    SceneOptions o;
    o.with_ads = true;
    const std::string text = scene(o);
    std::vector<int> fetches, interstitials;
    // level_start_count carries over from one load to the next, while the log is cleared each time
    // so that the counts belong to one start. Starts 2 and 4 ask for ads; 1, 3 and 5 do not.
    for (int start = 1; start <= 5; ++start) {
        log.events.clear();
        load(text);
        step();
        fetches.push_back(static_cast<int>(log.messages("check_more_inst_images").size()));
        int shown = 0;
        // The default "" lets an ad event without an "op" field count as no match.
        for (auto& e : log.of_kind("ad")) shown += e.fields.value("op", "") == "custom_interstitial";
        interstitials.push_back(shown);
    }
    EXPECT_EQ(fetches, (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(interstitials, (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(GameManager::level_start_count, 5);
}
