/*
 * Checks the tutorial and the markers that fly toward soldiers, by loading scenes, running frames
 * and reading what is shown or stored. The tutorial tests choose a level and a saved step, load a
 * small JSON scene with hidden hint children, call the step methods and then read the hints, two
 * static flags and the "tut" preference. The marker tests send custom_start to a manager object,
 * then count live markers and logged spawns. The last suite loads the shipped scene instead and
 * measures how large markers look. Level, preference and flags must be set before the load, since
 * the outcome of the start depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/session/game_manager.h"
#include "game/session/hint_mover.h"
#include "game/session/tut_manager.h"
#include "game/session/tutorial.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "tests/support/game_test_support.h"

using game::tutorial;
using game_test::named;
using nlohmann::json;

namespace {

// Each string serves twice: as the field name on the tutorial component and as the name of the
// child object that field points to. A hint added here gets both.
const char* const kHints[] = {"camera_move", "zoom_btn_tut", "zoom_slider_tut", "aim_to_soldier", "shoot_btn_tut",
                              "switch_Weapon_tut", "shoot_Heli_Panel", "airstrike_tut", "medic_tut", "destroy_tank"};

// The tutorial object with one hint child per field; a camera looking down +z.
json tutorial_scene(const json& extra_objects = json::array()) {
    json comp = {{"type", "tutorial"}, {"main_camera", "Cam"}};
    json hints = json::array();
    for (const char* h : kHints) {
        // The value is a path from the scene root, so the children have to stay under an object
        // named "Tutorial".
        comp[h] = std::string("Tutorial/") + h;
        hints.push_back({{"name", h}, {"active", false}});
    }
    json objects = {{{"name", "Cam"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}},
                    {{"name", "Tutorial"}, {"tag", "tutorial"}, {"components", {comp}}, {"children", hints}}};
    // Extra objects go after the first two, so index 0 stays the camera and index 1 the tutorial
    // object; the mouse look test edits the scene by that index.
    for (auto& o : extra_objects) objects.push_back(o);
    return {{"objects", objects}};
}

class Tutorial : public game_test::GameWorld {
protected:
    Tutorial() { reset_flags(); }
    // The flags and the level are static and outlive the world, so they are put back on the way
    // out as well as on the way in.
    ~Tutorial() override {
        reset_flags();
        game::GameManager::level_no = 0;
    }
    static void reset_flags() { tutorial::is_tut_running = tutorial::tut_heli = false; }
    // Loads the scene for one level and one saved step, then runs a single frame so the component
    // has started before the caller looks at it. Gives null when no object named "Tutorial" is
    // found.
    tutorial* open(int level, int tut, const json& extra = json::array()) {
        game::GameManager::level_no = level;
        engine::prefs().set_int("tut", tut);
        load(tutorial_scene(extra).dump());
        step();
        auto* o = any("Tutorial");
        return o ? o->get_component<tutorial>() : nullptr;
    }
    // Visible means active together with every parent, so switching off the tutorial object hides
    // its hints too. A name that is not found also gives false, just like a hidden hint.
    bool hint(const char* name) {
        auto* o = any(name);
        return o && o->active_in_hierarchy();
    }
    int tut() { return engine::prefs().get_int("tut"); }
};

// One starting situation and its outcome. flags_before goes into both static flags, as if an
// earlier level had left them that way; object_on is the tutorial object's own active switch.
struct StartCase {
    const char* name;
    int level, tut;
    bool flags_before;
    bool running_after;
    bool object_on;
};

class TutorialStart : public Tutorial, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TutorialStart, runs_only_on_a_first_level_one_and_never_after_the_fire_step) {
    const auto& c = GetParam();
    // This must come after the fixture's constructor, which clears the flags, and before open(),
    // which starts the tutorial that may keep or change them.
    tutorial::is_tut_running = tutorial::tut_heli = c.flags_before;
    open(c.level, c.tut);
    EXPECT_EQ(tutorial::is_tut_running, c.running_after);
    EXPECT_EQ(any("Tutorial")->active_self(), c.object_on);
    // tut_heli is checked for a new profile on level 1 alone; the other rows make no statement
    // about it.
    if (c.level == 1 && c.tut == 0) {
        EXPECT_TRUE(tutorial::tut_heli);
    }
}

// The last argument turns the row's name into the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, TutorialStart,
                         ::testing::Values(StartCase{"new_profile_level_1", 1, 0, false, true, true},
                                           StartCase{"new_profile_level_2_keeps_flags_off", 2, 0, false, false, true},
                                           StartCase{"new_profile_level_2_keeps_flags_on", 2, 0, true, true, true},
                                           // Left before the first shot: level 1 teaches again,
                                           // any other level leaves the tutorial off (its aiming
                                           // step alone froze the look for good).
                                           StartCase{"first_hint_seen_level_1_teaches_again", 1, 1, false, true, true},
                                           StartCase{"first_hint_seen_level_2_stays_off", 2, 1, true, false, false},
                                           StartCase{"fired_before", 1, 2, true, false, false},
                                           StartCase{"finished", 1, 3, true, false, false},
                                           StartCase{"finished_by_medic", 1, 9, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tutorial, the_steps_advance_the_hints_and_save_progress) {
    auto* t = open(1, 0);
    t->camera_move_tut();
    EXPECT_TRUE(hint("camera_move"));
    EXPECT_EQ(tut(), 1);
    // The drag the look card asks for brings the zoom card; later drags change nothing.
    t->off_Move_Tut();
    EXPECT_FALSE(hint("camera_move"));
    EXPECT_TRUE(hint("zoom_btn_tut"));
    // Hidden by hand so that the second off_Move_Tut() would be caught if it raised the card
    // again. The explicit camera_move_tut_complete() below still can.
    any("zoom_btn_tut")->set_active(false);
    t->off_Move_Tut();
    EXPECT_FALSE(hint("zoom_btn_tut"));
    t->camera_move_tut_complete();
    EXPECT_TRUE(hint("zoom_btn_tut"));
    t->zoom_slider_tut_complete();
    EXPECT_TRUE(hint("aim_to_soldier"));
    t->aim_tut_complete();
    EXPECT_TRUE(hint("shoot_btn_tut"));
    EXPECT_FALSE(hint("aim_to_soldier")) << "the aiming card goes once the soldier is aimed at";
    t->shoot_btn_complte();
    EXPECT_FALSE(hint("shoot_btn_tut"));
    EXPECT_EQ(tut(), 2);
    // Put back to 1 so the second shot has something to change; with 2 still stored, the check
    // could not tell a new write from the old value.
    engine::prefs().set_int("tut", 1);
    t->shoot_btn_complte();
    EXPECT_EQ(tut(), 2) << "every shot stores the fire step again";
}

TEST_F(Tutorial, the_fire_hint_holds_the_look_and_every_shot_gives_it_back) {
    json player = json::array({{{"name", "Player"}, {"components", {{{"type", "MouseLook"}}}}}});
    // open() builds and loads in one go, so this test repeats its steps by hand to link the player
    // to the component in between.
    auto scene = tutorial_scene(player);
    scene["objects"][1]["components"][0]["mouse_look_script"] = "Player";
    game::GameManager::level_no = 1;
    engine::prefs().set_int("tut", 0);
    load(scene.dump());
    step();
    auto* t = any("Tutorial")->get_component<tutorial>();
    auto* look = any("Player")->get_component("MouseLook");
    ASSERT_NE(look, nullptr);
    t->off_mouse_look_script();
    EXPECT_FALSE(look->enabled());
    t->shoot_btn_complte();
    EXPECT_TRUE(look->enabled());
    // The look is switched off a second time to check the other way back, make_mouse_look_true(),
    // apart from the shot.
    t->off_mouse_look_script();
    t->make_mouse_look_true();
    EXPECT_TRUE(look->enabled());
}

TEST_F(Tutorial, the_weapon_switch_lets_enemies_fire_at_once_and_ends_two_seconds_later) {
    auto* t = open(1, 0);
    t->switch_Weapo_TUT();
    EXPECT_TRUE(hint("switch_Weapon_tut"));
    EXPECT_TRUE(hint("shoot_Heli_Panel"));
    t->switch_Weapon_Cmplt();
    // The two flags part here: tut_heli drops at once, while is_tut_running holds until the delay
    // has passed.
    EXPECT_FALSE(tutorial::tut_heli);
    EXPECT_TRUE(tutorial::is_tut_running);
    EXPECT_FALSE(hint("switch_Weapon_tut"));
    // At 60 frames a second the two seconds are 120 frames. 119 stops just short of the end and
    // two more pass it, leaving one frame of slack on either side.
    step(119);
    EXPECT_TRUE(tutorial::is_tut_running);
    step(2);
    EXPECT_FALSE(tutorial::is_tut_running);
    EXPECT_EQ(tut(), 3);
    EXPECT_FALSE(any("Tutorial")->active_self());
}

TEST_F(Tutorial, the_medic_step_ends_it_with_nine) {
    auto* t = open(1, 0);
    t->medic_tut_();
    EXPECT_TRUE(hint("medic_tut"));
    t->medic_btn_complte();
    // Nine differs from the 3 that the weapon switch stores, but both keep the tutorial off at the
    // next start, as the "finished" rows of the start cases show.
    EXPECT_EQ(tut(), 9);
    EXPECT_FALSE(tutorial::is_tut_running);
    EXPECT_FALSE(any("Tutorial")->active_self());
}

// A soldier's body ahead of the camera, its collider on a child of the tagged root.
json soldier_ahead(float x) {
    // The tag is on the root and the collider on its child, so recognising the soldier means going
    // from the collider that was hit up to the tagged parent. x moves the soldier sideways at a
    // depth of 20.
    return json::array({{{"name", "Soldier"}, {"tag", "enemy_soldier"}, {"position", {x, 0, 20}},
                         {"children", {{{"name", "Body"}, {"components", {{{"type", "BoxCollider"}}}}}}}}});
}

TEST_F(Tutorial, aiming_at_a_soldier_after_the_first_hint_shows_the_fire_hint_once) {
    auto* t = open(1, 1, soldier_ahead(0));
    step(2);
    EXPECT_TRUE(t->_once);
    EXPECT_TRUE(hint("shoot_btn_tut"));
    // With the card hidden by hand and the soldier still in the line of aim, three more frames
    // would show it again if _once did not hold it back.
    any("shoot_btn_tut")->set_active(false);
    step(3);
    EXPECT_FALSE(hint("shoot_btn_tut")) << "recognised once";
}

TEST_F(Tutorial, aiming_past_the_soldier_or_before_the_first_hint_does_nothing) {
    // 30 to the side at 20 ahead is about 56 degrees off the camera's axis, well clear of the aim.
    auto* t = open(1, 1, soldier_ahead(30));
    step(3);
    EXPECT_FALSE(t->_once);
    // Here the soldier is straight ahead and the saved step is 0, so the step is the only thing
    // that can hold recognition back. t is taken again from the newly loaded scene.
    t = open(1, 0, soldier_ahead(0));
    step(3);
    EXPECT_FALSE(t->_once) << "the aiming step waits for the first hint";
}

// ---- hint markers -------------------------------------------------------------------------

class HintMarkers : public game_test::GameWorld {
protected:
    HintMarkers() {
        // The manager's enemy_hint_obj names this template, and the flight test's frame counts are
        // worked out from its speed of 25.
        game_test::add_template("hm_marker", R"({"name": "marker", "components": [{"type": "hint_mover", "speed": 25}]})");
    }
    ~HintMarkers() override { game::GameManager::level_no = 0; }
    // Soldiers S0, S1 and so on stand 10 apart at the camera's height and 10 ahead, so their
    // distances from it are 10, 14.1 and 22.4. The markers are asked for by message after the
    // load.
    void open(int level, int soldiers) {
        game::GameManager::level_no = level;
        json objects = {{{"name", "Cam"}, {"tag", "MainCamera"}, {"position", {0, 2, 0}}},
                        {{"name", "Help"}, {"tag", "tut_manager"}, {"components", {{{"type", "tut_manager"}, {"enemy_hint_obj", "hm_marker"}}}}}};
        for (int i = 0; i < soldiers; ++i)
            objects.push_back({{"name", named("S", i)}, {"tag", "enemy_soldier"}, {"position", {10.f * i, 2, 10}}});
        load(json({{"objects", objects}}).dump());
        any("Help")->send_message("custom_start");
    }
    int markers() {
        int n = 0;
        // A marker already marked for destruction may still be visited, so it is left out of the
        // count.
        world.for_each_object([&](engine::GameObject* o) { n += o->get_component<game::hint_mover>() && !o->is_being_destroyed(); });
        return n;
    }
};

struct MarkerCase {
    int level, soldiers, markers;
};

class HintMarkerLevels : public HintMarkers, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(HintMarkerLevels, one_marker_per_soldier_on_the_first_three_levels) {
    const auto& c = GetParam();
    open(c.level, c.soldiers);
    EXPECT_EQ(markers(), c.markers);
    EXPECT_EQ(log.spawns("hm_marker").size(), static_cast<std::size_t>(c.markers));
    // Each sets off 12 units out from the camera toward its soldier (or at a nearer soldier).
    for (std::size_t i = 0; i < log.spawns("hm_marker").size(); ++i) {
        const engine::vec3 soldier{10.f * static_cast<float>(i), 2.f, 10.f}, cam{0.f, 2.f, 0.f};
        const float d = glm::length(soldier - cam);
        // The factor caps the distance at 12. S0 is 10 away, so the factor is 1 and its marker
        // starts on the soldier; S1 at 14.14 gets 12 / 14.14 = 0.85 of the way. Spawn i is matched
        // with soldier i, so markers must be made in scene order.
        const engine::vec3 want = cam + (soldier - cam) * (std::min(12.f, d) / d);
        EXPECT_LT(glm::distance(game_test::spawn_position(log.spawns("hm_marker")[i]), want), 1e-3f) << i;
    }
}

// Levels 1 and 3 are the two ends of the range that shows markers; level 4 is the first beyond it,
// where the same three soldiers get none.
INSTANTIATE_TEST_SUITE_P(Levels, HintMarkerLevels,
                         ::testing::Values(MarkerCase{1, 2, 2}, MarkerCase{3, 3, 3}, MarkerCase{4, 3, 0}));

TEST_F(HintMarkers, a_marker_flies_at_its_speed_and_goes_on_arrival) {
    open(2, 2);  // the second soldier is 14.1 units from the camera: 2.1 to fly from 12 out
    step(5);     // 5 frames x 25/60 = 2.08 units
    // The one left belongs to S1, with 0.06 units still to fly. S0's marker began on its soldier
    // and is gone. The sixth frame brings the flight to 2.5 units, past the 2.14 needed.
    EXPECT_EQ(markers(), 1);
    step(2);
    EXPECT_EQ(markers(), 0);
}

TEST_F(HintMarkers, a_marker_whose_soldier_dies_first_goes_at_once) {
    open(1, 1);
    step(3);
    engine::destroy(any("S0"));
    step(2);
    EXPECT_EQ(markers(), 0);
}

// On the shipped levels that show them, the markers never fill the view: each one,
// from the frame it appears, covers at most a small part of the screen's height.
class ShippedHintMarkers : public game_test::GameWorld, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedHintMarkers, no_marker_covers_much_of_the_view) {
    game::tutorial::is_tut_running = game::tutorial::tut_heli = false;
    game::GameManager::level_no = GetParam();
    std::string err;
    ASSERT_TRUE(world.load_scene("1", &err)) << err;
    step(2);
    ASSERT_TRUE(world.find("StartCanvas/StartPanel/StartButton")->get_component<engine::Button>()->press());
    int seen = 0;
    float largest = 0.f;
    for (int frame = 0; frame < 240; ++frame) {
        step();
        auto* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        // Half the height of the view at depth 1; multiplied by a depth it gives half the visible
        // height there, for example 0.577 per unit with a 60 degree field of view.
        const float half_view = std::tan(glm::radians(cam->field_of_view) / 2.f);
        world.for_each_object([&](engine::GameObject* o) {
            if (!o->get_component<game::hint_mover>() || o->is_being_destroyed()) return;
            const engine::vec3 to = o->transform().position() - cam->transform().position();
            // Depth is measured along the view direction, not as straight distance, because that
            // is what sets the size on screen in a perspective view.
            const float depth = glm::dot(to, cam->transform().forward());
            // The marker's widest part: its ring, 2.2 of its own scale across.
            const float radius = 1.1f * o->transform().lossy_scale().x;
            if (depth <= radius) return;  // behind the camera or around it: counted by the next check
            ++seen;
            largest = std::max(largest, radius / depth / half_view);  // a share of half the view's height
        });
    }
    // Without this, a run that met no marker would leave largest at 0 and pass the size check with
    // nothing measured.
    EXPECT_GT(seen, 0) << "level " << GetParam() << " shows markers";
    EXPECT_LT(largest, 0.15f) << "a marker covered " << 50.f * largest << " % of the view's height";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedHintMarkers, ::testing::Values(1, 2, 3));

}  // namespace
