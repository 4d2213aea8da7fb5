// The gameplay scene and its thirty level layouts, as shipped in content/.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/physics.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/terrain_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/enemies/infantry/enemy_controller.h"
#include "game/enemies/positions/class_of_trans.h"
#include "game/enemies/positions/dest_positions.h"
#include "game/enemies/positions/position_distributor.h"
#include "game/enemies/positions/target_properties.h"
#include "game/enemies/waves/enemy_spawner.h"
#include "game/session/array_start_pos.h"
#include "game/session/game_manager.h"
#include "game/session/game_starter.h"
#include "game/session/in_game_gui.h"
#include "game/session/tutorial.h"
#include "game/shared/level_count.h"
#include "game/shared/local_number.h"
#include "tests/support/game_test_support.h"

using game::GameManager;

namespace {

constexpr int kLevels = game::shipped_levels;
// Degrees: the first rifle's scope at full zoom (the slider's far end: 40 - 15).
constexpr float kScopeAtFullZoom = 25.f;

// Every layer but the player's own, as the gun's ray sees the world.
constexpr int kSightMask = ~(1 << 8);

// What the ray from the eye to `target` meets on the way there, or null.
engine::GameObject* in_the_way(const engine::vec3& eye, const engine::vec3& target) {
    // The ray ends at the target, so a collider standing behind the target doesn't count as being
    // in the way.
    const engine::vec3 to = target - eye;
    auto hit = engine::physics::raycast(eye, to, glm::length(to), kSightMask);
    return hit ? hit->game_object : nullptr;
}

// Pads the number to two digits: 7 gives "level_07" and 30 gives "level_30".
std::string layout_name(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "level_%02d", n);
    return b;
}

class GameplayScene : public game_test::GameWorld {
protected:
    void load_level(int n) {
        GameManager::level_no = n;
        std::string err;
        ASSERT_TRUE(world.load_scene("1", &err)) << err;
    }
    game::array_start_pos* environment() {
        auto* env = world.find_with_tag("env");
        return env ? env->get_component<game::array_start_pos>() : nullptr;
    }
    // An agent that joins the mesh where it is put, as a spawned soldier does.
    engine::NavMeshAgent* walker_at(const engine::vec3& at) {
        engine::GameObject* o = world.create_object("Walker");
        o->transform().set_position(at);
        auto* agent = o->add_component<engine::NavMeshAgent>();
        step();
        return agent;
    }
    // Plays on, removing soldiers and vehicles the way a deadly player would.
    void clear_the_field(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (i % 4 == 0) {
                for (auto* s : world.find_all_with_tag("enemy_soldier")) s->set_tag("dead_soldier");
                for (auto* e : world.find_all_with_tag("Enemy")) world.destroy(e);
            }
            step();
        }
    }
};

}  // namespace

TEST_F(GameplayScene, every_level_places_its_layout_terrain_player_and_starting_enemies) {
    for (int n = 1; n <= kLevels; ++n) {
        // The log is emptied for each level so that the spawn count further down covers this load
        // alone. No frame is stepped in this test, so all it checks must be in place once loading
        // returns.
        log.events.clear();
        load_level(n);
        auto* env = environment();
        ASSERT_NE(env, nullptr) << n;
        EXPECT_EQ(env->game_object().name(), layout_name(n));
        int active = 0;
        for (const char* t : {"env1", "env2", "env3", "env4"}) {
            bool on = any(t)->active_self();
            active += on;
            if (on) {
                // The layout stores its terrain as a number from 0 while the scene's objects are
                // named from 1, so a stored 2 must have "env3" switched on.
                EXPECT_EQ(std::string(t), std::string("env") + std::to_string(static_cast<int>(env->env) + 1)) << n;
            }
        }
        EXPECT_EQ(active, 1) << n;
        auto post = env->player_start_pos->transform().position();
        auto player = world.find_with_tag("Player")->transform().position();
        EXPECT_LT(glm::distance(post, player), 1e-3f) << n;

        int placed = 0;
        for (auto& e : log.of_kind("spawn")) placed += e.fields["tag"] == "enemy_soldier";
        if (n == 1) {
            EXPECT_TRUE(env->_is_Tut_Level);
            EXPECT_EQ(placed, 1) << "the tutorial enemy alone";
        } else {
            EXPECT_FALSE(env->_is_Tut_Level) << n;
            EXPECT_EQ(placed, static_cast<int>(env->level_elements.size())) << n;
            EXPECT_GE(placed, 3) << n;
        }
        EXPECT_FALSE(lines.contains("see your input regarding generation of the enemies")) << n;
    }
}

TEST_F(GameplayScene, layouts_carry_every_point_set_the_enemies_need) {
    for (int n = 1; n <= kLevels; ++n) {
        load_level(n);
        step();  // the allocators build their tables before the first frame
        auto* env = environment();
        ASSERT_NE(env, nullptr);
        const auto spawns = env->array_enemy_pos.size();
        EXPECT_GE(spawns, 4u) << n;
        auto* firing = world.find_with_tag("dest_pos")->get_component<game::dest_positions>();
        ASSERT_NE(firing, nullptr) << n;
        // Spawn point i is paired with firing point i, so the firing list may be longer but not
        // shorter: with 6 spawns and 5 firing points, spawn 5 would have nowhere to attack from.
        EXPECT_GE(firing->dest_pos.size(), spawns) << n << ": every spawn point needs its attack point";
        int pillars = 0, blockers = 0;
        for (auto& p : firing->dest_pos) {
            auto* props = p->get_component<game::target_properties>();
            ASSERT_NE(props, nullptr) << n << " " << p->name();
            pillars += props->is_pillar;
            blockers += props->is_blocker;
            if (props->is_pillar) {
                EXPECT_TRUE(props->get_pillar_new_destination()) << n;
            }
        }
        EXPECT_GT(pillars, 0) << n;
        EXPECT_GT(blockers, 0) << n;
        auto* wander = world.find_with_tag("dest_wand")->get_component<game::position_distributor>();
        EXPECT_GE(wander->wandering_pos.size(), 12u) << n;
        EXPECT_EQ(wander->attacking_positions.size(), firing->dest_pos.size()) << n;
        // The counts are kept by tag so that starts can be compared with ends once all are read.
        // Humvees, for one, pair the two lists by index: three starts and two ends would leave the
        // third start without an end.
        std::map<std::string, int> sets;
        for (const char* tag : {"heli_spawn_pos", "heli_dest_pos", "humvee_spawn_pos", "humvee_end_pos",
                                "drone_spawn_pos", "drone_dest_first_pos"}) {
            auto* o = world.find_with_tag(tag);
            ASSERT_NE(o, nullptr) << n << " " << tag;
            sets[tag] = o->get_component<game::class_of_trans>()->count();
            EXPECT_GT(sets[tag], 0) << n << " " << tag;
        }
        EXPECT_EQ(sets["heli_spawn_pos"], sets["heli_dest_pos"]) << n;
        EXPECT_EQ(sets["humvee_spawn_pos"], sets["humvee_end_pos"]) << n;
        EXPECT_EQ(sets["drone_spawn_pos"], sets["drone_dest_first_pos"]) << n;
        for (const char* tag : {"drone_moving_container", "heli_moving_container"}) {
            auto* o = world.find_with_tag(tag);
            ASSERT_NE(o, nullptr) << n << " " << tag;
            EXPECT_GE(o->transform().child_count(), 2) << n << " " << tag;
        }
        EXPECT_GT(world.count_with_tag("explosion_barrel"), 0) << n;
        EXPECT_GT(world.count_with_tag("wall"), 0) << n;
        EXPECT_GT(world.count_with_tag("blocker"), 0) << n;
        auto* surface = env->get_component<engine::NavMeshSurface>();
        ASSERT_NE(surface, nullptr) << n;
        EXPECT_TRUE(surface->has_mesh()) << n;
        step();
        for (auto* soldier : world.find_all_with_tag("enemy_soldier")) {
            auto* agent = soldier->get_component<engine::NavMeshAgent>();
            if (!agent) {
                // Clip soldiers move by themselves (a paratrooper comes down from the sky).
                EXPECT_TRUE(soldier->get_component<game::enemy_controller>()) << n << ": " << soldier->name();
                continue;
            }
            EXPECT_TRUE(agent->is_on_nav_mesh()) << n << ": " << soldier->name() << " stands off the walkable ground";
        }
    }
}

TEST_F(GameplayScene, soldiers_and_humvees_reach_their_points_over_the_relief) {
    for (int n = 1; n <= kLevels; ++n) {
        load_level(n);
        step();
        auto* env = environment();
        ASSERT_NE(env, nullptr);
        auto* firing = world.find_with_tag("dest_pos")->get_component<game::dest_positions>();
        auto* wander = world.find_with_tag("dest_wand")->get_component<game::position_distributor>();
        // Every point a soldier is sent to lies on the walkable ground.
        std::vector<engine::GameObject*> points;
        for (auto& p : env->array_enemy_pos) points.push_back(p.get());
        for (auto& p : firing->dest_pos) {
            points.push_back(p.get());
            if (auto out = p->get_component<game::target_properties>()->get_pillar_new_destination()) points.push_back(out.get());
        }
        for (auto& p : wander->wandering_pos) points.push_back(p.get());
        for (auto* p : points) {
            engine::vec3 at = p->transform().position();
            auto* walker = walker_at(at);
            ASSERT_TRUE(walker->is_on_nav_mesh()) << n << ": " << p->name() << " off the walkable ground";
            // Joining the mesh may shift the walker, so its height is compared with the point's
            // own: a point at y = 3.0 whose walker stands at y = 2.2 is 0.8 off and fails the
            // limit of 0.5.
            EXPECT_LT(std::abs(walker->transform().position().y - at.y), 0.5f) << n << ": " << p->name() << " floats or sinks";
            world.destroy(&walker->game_object());
        }
        step();
        // From each spawn point to its own attack point, and to every wandering point.
        for (std::size_t i = 0; i < env->array_enemy_pos.size(); ++i) {
            // One walker serves all the queries of a spawn point. No frame runs between the calls,
            // so it is still at the spawn point when the next destination is asked for, and each
            // path starts there.
            auto* walker = walker_at(env->array_enemy_pos[i]->transform().position());
            EXPECT_TRUE(walker->set_destination(firing->dest_pos[i]->transform().position()))
                << n << ": spawn " << i << " cannot reach its attack point";
            for (auto& w : wander->wandering_pos)
                EXPECT_TRUE(walker->set_destination(w->transform().position())) << n << ": spawn " << i << " to " << w->name();
            world.destroy(&walker->game_object());
        }
        // Humvee i drives from its spawn point to end point i.
        auto* from = world.find_with_tag("humvee_spawn_pos")->get_component<game::class_of_trans>();
        auto* to = world.find_with_tag("humvee_end_pos")->get_component<game::class_of_trans>();
        for (std::size_t i = 0; i < from->trasn.size(); ++i) {
            auto* driver = walker_at(from->trasn[i]->transform().position());
            ASSERT_TRUE(driver->is_on_nav_mesh()) << n << ": humvee spawn " << i << " off the road";
            EXPECT_TRUE(driver->set_destination(to->trasn[i]->transform().position())) << n << ": humvee " << i;
            world.destroy(&driver->game_object());
        }
    }
}

TEST_F(GameplayScene, difficulty_rises_over_the_thirty_levels) {
    load_level(1);
    auto* s = world.find_with_tag("enemy_spawner")->get_component<game::enemy_spawner>();
    for (auto* t : {&s->number_of_waves, &s->max_number_of_waves, &s->number_of_helis, &s->number_of_humvees,
                    &s->number_of_drone})
        ASSERT_EQ(t->size(), static_cast<std::size_t>(kLevels + 1));
    // A rough weight for a level: waves times the wave maximum less one, plus 4 for each vehicle.
    // With 3 waves, a maximum of 5, one helicopter and one humvee it is 3 * 4 + 4 * 2 = 20.
    auto load = [&](int n) {
        return s->number_of_waves[n] * (s->max_number_of_waves[n] - 1) + 4 * (s->number_of_helis[n] +
               s->number_of_humvees[n] + s->number_of_drone[n]);
    };
    // A level may weigh up to 4 less than the one before it, which is one vehicle's worth, so
    // small dips pass: 20 may be followed by 16 but not by 15.
    for (int n = 2; n <= kLevels; ++n) EXPECT_GE(load(n), load(n - 1) - 4) << n;
    EXPECT_GT(load(kLevels), 4 * load(2));
    EXPECT_EQ(s->number_of_helis[1], 1) << "the tutorial teaches the rocket launcher on a helicopter";
    // 0 stands for not met yet. A kind that turns up on no level therefore fails the comparisons
    // at the end too, because they demand a number above 5 or above the previous kind's level.
    int first_drone = 0, first_birds = 0, first_para = 0;
    for (int n = 1; n <= kLevels; ++n) {
        if (!first_drone && s->number_of_drone[n]) first_drone = n;
        load_level(n);
        // The old pointer belongs to the scene of the previous load, so the spawner is looked up
        // again; the next turn reads its drone table before loading.
        s = world.find_with_tag("enemy_spawner")->get_component<game::enemy_spawner>();
        if (!first_birds && world.find_with_tag("bird_moving_container")) first_birds = n;
        for (int e : environment()->level_elements)
            if (!first_para && e == 2) first_para = n;
    }
    EXPECT_GT(first_drone, 5);
    EXPECT_GT(first_para, first_drone);
    EXPECT_GT(first_birds, first_para);
}

TEST_F(GameplayScene, levels_outside_the_layouts_play_level_1) {
    // 0 lies below the range and 99 above it. Both fall back to level 1 and have level_no itself
    // rewritten, but the message is expected for 99 alone.
    for (int n : {0, 99}) {
        lines.clear();
        load_level(n);
        EXPECT_EQ(GameManager::level_no, 1);
        EXPECT_EQ(environment()->game_object().name(), "level_01");
        EXPECT_EQ(lines.contains("level number is greater than what we have made"), n == 99);
    }
}

TEST_F(GameplayScene, the_start_button_starts_play_and_the_waves_run_out) {
    for (int n : {1, 2, 17}) {
        log.events.clear();
        GameManager::waves_completed = false;
        // Each level as the first of a run: level 1's tutorial flag would otherwise hold back level 2's soldiers.
        game::tutorial::is_tut_running = game::tutorial::tut_heli = false;
        load_level(n);
        step(2);
        auto* gui = world.find_with_tag("ingamegui")->get_component<game::InGameGUI>();
        EXPECT_EQ(gui->Mode, game::PlayMode::not_started);
        EXPECT_EQ(world.time().time_scale, 0.f);
        EXPECT_EQ(any("StartCanvas/LevelText"), nullptr);
        EXPECT_EQ(world.find("StartCanvas/StartPanel/LevelText")->get_component<engine::Text>()->text,
                  std::to_string(n));
        world.find("StartCanvas/StartPanel/StartButton")->get_component<engine::Button>()->press();
        EXPECT_EQ(gui->Mode, game::PlayMode::playing);
        EXPECT_EQ(world.time().time_scale, 1.f);
        EXPECT_TRUE(world.find("HudCanvas/Crosshair")->active_self());
        clear_the_field(1500);
        EXPECT_TRUE(GameManager::waves_completed) << n;
        auto* s = world.find_with_tag("enemy_spawner")->get_component<game::enemy_spawner>();
        EXPECT_EQ(log.spawns("helicopter").size(), static_cast<std::size_t>(s->number_of_helis[n])) << n;
        EXPECT_EQ(log.spawns("humvee").size(), static_cast<std::size_t>(s->number_of_humvees[n])) << n;
        EXPECT_EQ(log.spawns("drone").size(), static_cast<std::size_t>(s->number_of_drone[n])) << n;
        if (n == 1) {
            EXPECT_TRUE(log.spawns("soldier").empty()) << "level 1 waves bring only vehicles";
        } else {
            EXPECT_GE(log.spawns("soldier").size(), static_cast<std::size_t>(2 * s->number_of_waves[n]));
        }
    }
}

// A soldier who stands still and shoots must be one the player can shoot back: his
// chest or his face in sight of the post's camera, within the look's turn. Paratroopers
// land on the spawn points and stay there; a soldier of the second kind fires from the
// attack point of his spawn point for good; the first kind fires from each firing point
// in turn (rising from behind a blocker, stepping out from a pillar). Crouching behind
// cover between shots is meant, so only the standing soldier is looked for.
TEST_F(GameplayScene, the_post_sees_every_soldier_where_he_stands_and_shoots) {
    std::string err;
    auto paratrooper = engine::Assets::instance().get_template("paratrooper", err);
    ASSERT_TRUE(paratrooper) << err;
    for (int n = 1; n <= kLevels; ++n) {
        load_level(n);
        step();
        auto* env = environment();
        ASSERT_NE(env, nullptr);
        // Where a paratrooper comes down on each spawn point, and his chest and face over
        // his feet (every kind of soldier has the same build).
        std::vector<engine::vec3> landings;
        engine::vec3 chest{0.f}, face{0.f};
        for (auto& p : env->array_enemy_pos) {
            auto* para = world.instantiate(*paratrooper, p->transform().position(), engine::identity_rotation());
            auto* controller = para->get_component<game::enemy_controller>();
            landings.push_back(controller->target_point);
            const engine::vec3 feet = para->transform().position();
            // Taking off the feet turns the positions into offsets that can be added to any
            // standing point. A chest at y = 11.3 over feet at y = 10 gives 1.3, so at a point
            // with y = 2 the ray aims at 3.3. The last paratrooper's values are the ones kept.
            chest = para->transform().find("Model/Torso/Chest")->transform().position() - feet;
            face = para->transform().find("Model/Torso/Head/Face")->transform().position() - feet;
        }
        // Only the scenery may hide a soldier: soldiers, birds and barrels (which the
        // player can blow away) leave the field.
        for (const char* tag : {"enemy_soldier", "Enemy", "explosion_barrel"})
            for (auto* o : world.find_all_with_tag(tag)) world.destroy(o);
        // A frame runs after the removals and before the first ray, since a body still in the
        // world would count as cover.
        step();
        const engine::vec3 eye = engine::Camera::main()->transform().position();
        const float turn = env->rot_x_limits.x;
        auto check = [&](const engine::vec3& feet, const std::string& what) {
            const engine::vec3 d = feet - eye;
            // The angle is measured on the ground plane from the +z axis, and its size is compared
            // with one limit for both sides: an offset of x = -5, z = 5 gives -45 degrees and
            // needs a turn of at least 45. Height plays no part.
            EXPECT_LE(std::abs(glm::degrees(std::atan2(d.x, d.z))), turn) << n << ": " << what << " beyond the look's turn";
            auto* before_chest = in_the_way(eye, feet + chest);
            auto* before_face = in_the_way(eye, feet + face);
            // One clear line, to the chest or to the face, is enough. The message is built only
            // when the check fails, and then both pointers are set, so before_face can be
            // dereferenced there.
            EXPECT_TRUE(!before_chest || !before_face)
                << n << ": " << what << " at (" << feet.x << ", " << feet.y << ", " << feet.z << ") hidden by "
                << before_face->path();
        };
        for (std::size_t i = 0; i < landings.size(); ++i) check(landings[i], "paratrooper on spawn " + std::to_string(i));
        auto* firing = world.find_with_tag("dest_pos")->get_component<game::dest_positions>();
        for (std::size_t i = 0; i < firing->dest_pos.size(); ++i) {
            auto& p = firing->dest_pos[i];
            auto* props = p->get_component<game::target_properties>();
            // With 4 spawn points and 6 firing points, points 0 to 3 are checked where an attacker
            // stands, and 4 and 5 as plain firing points. A pillar adds its step-out place; a
            // pillar at 5 is checked there and not at its own position.
            if (i < landings.size()) {
                // The attacking soldier stands on his point itself, also when it is a pillar's.
                check(p->transform().position(), "attacker at " + p->name());
            }
            if (props->is_pillar) {
                check(props->get_pillar_new_destination()->transform().position(), "step-out of " + p->name());
            } else if (i >= landings.size()) {
                check(p->transform().position(), "firing point " + p->name());
            }
        }
    }
}

// The numbers of a level (its number on the start panel, the item counts, the
// kills and coins of the result panel) read in the selected language's digits; in
// Arabic no caption on show keeps a Western digit.
TEST_F(GameplayScene, level_numbers_read_in_the_selected_languages_digits) {
    namespace local = game::local;
    auto text_of = [&](const char* path) {
        auto* o = world.find(path);
        auto* t = o ? o->get_component<engine::Text>() : nullptr;
        return t ? t->text : std::string("<no text at ") + path + ">";
    };
    auto western_digits_shown = [&] {
        std::vector<std::string> found;
        world.for_each_object([&](engine::GameObject* o) {
            auto* t = o->get_component<engine::Text>();
            if (t && o->active_in_hierarchy() &&
                std::any_of(t->text.begin(), t->text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                found.push_back(o->path() + ": " + t->text);
        });
        return found;
    };
    for (int language = 0; language < local::language_count; ++language) {
        SCOPED_TRACE(language);
        const bool rtl = language == local::right_to_left_language;
        engine::prefs().set_int("language_selected", language);
        engine::prefs().set_int("medic_pack_count", 3);
        engine::prefs().set_int("air_strike_count", 12);
        if (auto* manager = game::Language_Changer_Manager::Instance()) manager->language_has_been_changed();
        GameManager::waves_completed = false;
        game::tutorial::is_tut_running = game::tutorial::tut_heli = false;
        load_level(17);
        step(2);
        EXPECT_EQ(text_of("StartCanvas/StartPanel/LevelText"), local::number(17, language));
        EXPECT_EQ(text_of("HudCanvas/Items/MedicKitButton/Count"), local::number(3, language));
        EXPECT_EQ(text_of("HudCanvas/Items/AirStrikeButton/Count"), local::number(12, language));
        if (rtl) {
            EXPECT_EQ(western_digits_shown(), std::vector<std::string>{}) << "start panel";
        }
        world.find("StartCanvas/StartPanel/StartButton")->get_component<engine::Button>()->press();
        step(30);
        if (rtl) {
            EXPECT_EQ(western_digits_shown(), std::vector<std::string>{}) << "in play";
        }
        world.find_with_tag("ingamegui")->send_message("game_is_ended", true);
        step(240);
        EXPECT_TRUE(world.find("PanelCanvas/LevelSuccessPanel")->active_in_hierarchy());
        if (rtl) {
            EXPECT_EQ(western_digits_shown(), std::vector<std::string>{}) << "result panel";
        }
        world.find_with_tag("ingamegui")->send_message("restart_btn_pressed");
        step();
        ASSERT_TRUE(world.find("LoadingCanvas/LoadingPanel")->active_in_hierarchy());
        if (rtl) {
            EXPECT_EQ(western_digits_shown(), std::vector<std::string>{}) << "loading screen";
        }
    }
}

// Soldiers wear the colours of the level's terrain kind: each fighting kind's
// body shows its kind's picture for the land (the green valley keeps the model's
// own atlas), and every picture named ships.
TEST_F(GameplayScene, soldiers_are_dressed_for_the_terrain_kind_of_their_level) {
    const struct {
        int level;
        const char* land;  // "" for the valley
    } cases[] = {{2, ""}, {3, "desert"}, {12, "snowfield"}, {4, "harbour"}};
    std::string err;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        load_level(c.level);
        for (const char* kind : {"soldier", "soldier_cover", "soldier_heavy", "paratrooper"}) {
            auto t = engine::Assets::instance().get_template(kind, err);
            ASSERT_TRUE(t) << err;
            auto* s = world.instantiate(*t, engine::vec3{0.f, 50.f, 60.f}, engine::identity_rotation());
            step();
            auto bodies = s->get_components_in_children<engine::SkinnedMeshRenderer>();
            ASSERT_FALSE(bodies.empty()) << kind;
            const std::string want = *c.land ? std::string(kind) + "_" + c.land : "";
            for (auto* b : bodies) {
                EXPECT_EQ(b->texture, want) << kind;
                if (!want.empty()) {
                    EXPECT_NE(engine::get_texture(want), nullptr) << want;
                }
            }
            world.destroy(s);
        }
    }
}

// The toner strips shadows from the plain meshes of a level (its buildings and
// props), not from the soldiers' skinned bodies nor the terrain: a starting
// soldier's shadow falls on the ground he stands on, which takes it.
TEST_F(GameplayScene, soldiers_cast_shadows_onto_the_terrain_and_the_plain_meshes_cast_none) {
    for (int n : {3, 9, 11}) {
        SCOPED_TRACE(n);
        load_level(n);
        step();
        // The relief's own (the others draw the backdrop's flat ground and far hills).
        std::vector<engine::TerrainRenderer*> terrains;
        for (auto* t : world.find_objects_of_type<engine::TerrainRenderer>())
            if (t->mesh.empty()) terrains.push_back(t);
        ASSERT_EQ(terrains.size(), 1u);
        EXPECT_TRUE(terrains[0]->receive_shadows);
        for (auto* r : environment()->game_object().get_components_in_children<engine::MeshRenderer>()) {
            EXPECT_FALSE(r->cast_shadows) << r->game_object().path();
            EXPECT_FALSE(r->receive_shadows) << r->game_object().path();
        }
        const engine::Light* sun = engine::Light::main_directional();
        ASSERT_NE(sun, nullptr);
        const engine::vec3 light = glm::normalize(sun->transform().forward());
        const engine::Camera* view = engine::Camera::main();
        const engine::vec3 eye = view->transform().position();
        // Where the sun's map reaches while the scope is on a soldier.
        const float reach = engine::render_settings().shadow_reach(kScopeAtFullZoom, view->far_clip);
        int shading_the_ground = 0;
        auto soldiers = world.find_all_with_tag("enemy_soldier");
        ASSERT_FALSE(soldiers.empty());
        for (auto* s : soldiers) {
            auto bodies = s->get_components_in_children<engine::SkinnedMeshRenderer>();
            ASSERT_FALSE(bodies.empty()) << s->path();
            for (auto* b : bodies) EXPECT_TRUE(b->cast_shadows) << b->game_object().path();
            // Where the shadow of his middle lands: the first thing along the sun's
            // rays below him that is not part of him.
            const engine::vec3 middle = bodies[0]->world_bounds().center();
            for (const auto& hit : engine::physics::raycast_all(middle, light, 60.f, kSightMask)) {
                if (hit.game_object == s || hit.game_object->transform().is_child_of(*s)) continue;
                if (hit.game_object == &terrains[0]->game_object() && glm::distance(eye, hit.point) < reach)
                    ++shading_the_ground;
                break;
            }
        }
        EXPECT_GT(shading_the_ground, 0) << "of " << soldiers.size() << " soldiers";
    }
}

// The level's panels read right to left in Arabic: a result row's caption stands
// right of its value, the buttons change sides, and the pause panel's rows too.
TEST_F(GameplayScene, arabic_lays_the_level_panels_out_right_to_left) {
    auto x_of = [&](const char* path) {
        return world.find(path)->get_component<engine::RectTransform>()->rect().center().x;
    };
    for (int language : {1, 5}) {
        SCOPED_TRACE(language);
        const bool rtl = language == 5;
        engine::prefs().set_int("language_selected", language);
        if (auto* manager = game::Language_Changer_Manager::Instance()) manager->language_has_been_changed();
        game::tutorial::is_tut_running = game::tutorial::tut_heli = false;
        load_level(4);
        step(2);
        world.find("StartCanvas/StartPanel/StartButton")->get_component<engine::Button>()->press();
        step(5);
        auto* gui = world.find_with_tag("ingamegui");
        gui->send_message("paused_btn_pressed");
        step(40);
        const char* pause = "PanelCanvas/PausePanel/Box/";
        EXPECT_EQ(x_of((std::string(pause) + "RestartButton").c_str()) > x_of((std::string(pause) + "HomeButton").c_str()),
                  rtl);
        gui->send_message("resume_pressed");
        gui->send_message("game_is_ended", true);
        step(240);
        ASSERT_TRUE(world.find("PanelCanvas/LevelSuccessPanel")->active_in_hierarchy());
        const char* box = "PanelCanvas/LevelSuccessPanel/Box/";
        auto path = [&](const char* rest) { return std::string(box) + rest; };
        EXPECT_EQ(x_of(path("Coins/Caption").c_str()) > x_of(path("Coins/Value").c_str()), rtl) << "caption and value";
        EXPECT_EQ(x_of(path("RestartButton").c_str()) > x_of(path("HomeButton").c_str()), rtl);
        auto* value = world.find(path("Coins/Value").c_str())->get_component<engine::Text>();
        EXPECT_EQ(value->alignment, rtl ? engine::TextAlignment::middle_left : engine::TextAlignment::middle_right)
            << "a value leans toward its caption";
    }
}
