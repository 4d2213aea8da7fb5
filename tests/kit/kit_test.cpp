// The kit launcher: fire spacing, the rocket allowance, muzzles, flashes and
// reload, the controller's switch and fire input, and the missile's seeking.
#include <glm/geometric.hpp>

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/waves/enemy_spawner.h"
#include "game/kit/MoverMissile.h"
#include "game/kit/WeaponController.h"
#include "game/kit/WeaponLauncher.h"
#include "game/player/player_bullet_mover.h"
#include "game/session/in_game_gui.h"
#include "tests/support/game_test_support.h"

namespace {

using engine::vec3;

// Fixture for the launcher and controller tests. The engine's Input is a singleton, so it is reset
// on the way in and out: a key left down by one test would otherwise still be down in the next. A
// test calls rig() or loads its own scene before it uses the accessors below, which look their
// objects up by name and dereference the result unchecked.
class Kit : public game_test::GameWorld {
protected:
    Kit() {
        world.add_system(&input_, -100);
        engine::Input::instance().reset();
        engine::Input::instance().set_screen_size(1280, 720);
    }
    ~Kit() override {
        engine::Input::instance().reset();
        // input_ belongs to this class and dies before the base's world does, so it has to be
        // taken out of the world here or the world would keep a pointer to a dead system.
        world.remove_system(&input_);
    }
    void SetUp() override {
        game_test::add_template("kit_round", R"({"name": "round"})");
        game_test::add_template("kit_flash", R"({"name": "flash"})");
        // High enough that the rocket allowance stops no shot. A test about the allowance sets its
        // own figure before it calls rig(). The value is static and outlives the test, hence a
        // fresh one in each SetUp.
        game::enemy_spawner::max_rockets = 1000;
    }
    // A HUD that lets the kit fire, a launcher with `fields`, and the controller over it.
    void rig(const std::string& fields) {
        // `fields` is pasted straight after the Missile value, so it must be empty or begin with a
        // comma. Both weapon lists put the rifle at index 0 and the launcher at index 1, and the
        // muzzles m0, m1 and m2 sit at x = -1, 0 and 1, so a shot's x tells which one it left
        // from.
        load(R"({"objects": [
          {"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]},
          {"name": "Rig", "components": [{"type": "WeaponController", "weapon_models": ["Rig/Rifle", "Rig/Launcher"],
             "WeaponLists": ["Rig/Rifle", "Rig/Launcher"]}], "children": [
            {"name": "Rifle"},
            {"name": "Launcher", "components": [{"type": "WeaponLauncher", "Missile": "kit_round")" + fields + R"(}],
             "children": [{"name": "m0", "position": [-1, 0, 0]}, {"name": "m1", "position": [0, 0, 0]},
                          {"name": "m2", "position": [1, 0, 0]}]}]}]})");
        // The HUD's own start withholds the permission: give it after the first frame.
        step();
        hud()->can_fire = true;
        hud()->Mode = game::PlayMode::playing;
    }
    game::InGameGUI* hud() { return world.find("HUD")->get_component<game::InGameGUI>(); }
    game::WeaponLauncher* launcher() { return world.find("Rig/Launcher")->get_component<game::WeaponLauncher>(); }
    game::WeaponController* controller() { return world.find("Rig")->get_component<game::WeaponController>(); }

    engine::InputSystem input_;
};

// The frames are 1/60 s, so 180 of them make 3 s. At a spacing of 2 x 0.1 s that leaves room for 3
// / 0.2 = 15 shots, the upper bound; one every 0.1 s would give about 30. The lower bound of 10
// shows that holding the key goes on firing.
TEST_F(Kit, holding_f_fires_at_more_than_twice_the_fire_rate) {
    rig(R"(, "is_rocket_launcher": true, "FireRate": 0.1, "InfinityAmmo": true)");
    step();
    engine::Input::instance().key_down("f");
    step(60 * 3);
    engine::Input::instance().key_up("f");
    auto shots = log.spawns("kit_round");
    ASSERT_GE(shots.size(), 10u);
    EXPECT_LE(shots.size(), 15u) << "not one every 0.1 s";
    // The 1e-6 absorbs rounding in the summed frame times, so a gap of exactly twelve frames still
    // passes.
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GT(shots[i].time - shots[i - 1].time, 0.2 - 1e-6);
}

TEST_F(Kit, rocket_launcher_spends_the_level_allowance_and_then_stays_silent) {
    // Replaces the 1000 from SetUp, and has to come before rig() loads the launcher and the HUD
    // that shows the count.
    game::enemy_spawner::max_rockets = 3;
    rig(R"(, "is_rocket_launcher": true, "FireRate": 0.05, "InfinityAmmo": true)");
    step(10);
    EXPECT_EQ(hud()->rocket_remaining, 3);
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        launcher()->Shoot();
        shown.push_back(hud()->rocket_remaining);
        // Half a second, well over twice the 0.05 s fire rate, so a shot that fails to appear was
        // held back by the allowance and not by the spacing. InfinityAmmo likewise rules out an
        // empty magazine.
        step(30);
    }
    // Read straight after each call: three shots count 3 down to 0, and the three further calls
    // leave it at 0 instead of going negative.
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(log.spawns("kit_round").size(), 3u);
    // One rocket given back allows exactly one more spawn, so running out is not final.
    launcher()->increase_rockets(1);
    launcher()->Shoot();
    EXPECT_EQ(log.spawns("kit_round").size(), 4u);
}

// Shot i leaves from muzzle i % 3, so the seventh is back at m0. Three frames between shots are
// 0.05 s, more than twice the 0.01 s fire rate, so none of the seven calls is lost to the spacing.
TEST_F(Kit, shots_leave_from_the_muzzles_in_turn_with_a_flash_every_third_shot_under_the_next_muzzle) {
    rig(R"(, "is_rocket_launcher": true, "FireRate": 0.01, "InfinityAmmo": true, "Spread": 0, "Muzzle": "kit_flash", "MuzzleLifeTime": 5,
           "MissileOuter": ["Rig/Launcher/m0", "Rig/Launcher/m1", "Rig/Launcher/m2"])");
    step();
    for (int i = 0; i < 7; ++i) {
        launcher()->Shoot();
        step(3);
    }
    auto shots = log.spawns("kit_round");
    ASSERT_EQ(shots.size(), 7u);
    const float xs[] = {-1, 0, 1, -1, 0, 1, -1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(game_test::spawn_position(shots[i]).x, xs[i]) << "shot " << i;
    auto flashes = log.spawns("kit_flash");
    ASSERT_EQ(flashes.size(), 2u) << "the 3rd and 6th shots";
    EXPECT_EQ(flashes[0].time, shots[2].time);
    EXPECT_EQ(flashes[1].time, shots[5].time);
    // Both fired from m2; the flash hangs under m0, the muzzle after it.
    EXPECT_EQ(game_test::spawn_position(flashes[0]).x, 1.f);
    // m0 starts without children, so both are flashes. The 21 frames of firing last 0.35 s, far
    // less than the 5 s MuzzleLifeTime, so the first flash is still there to be counted.
    EXPECT_EQ(world.find("Rig/Launcher/m0")->transform().child_count(), 2);
}

// The magazine starts at 2 of 4, so two shots empty it, and a refill to 4 shows that the reload
// goes to AmmoMax and not back to the starting count.
TEST_F(Kit, an_empty_magazine_drops_the_lock_and_reloads_for_its_reload_time) {
    rig(R"(, "is_rocket_launcher": true, "FireRate": 0.01, "Ammo": 2, "AmmoMax": 4, "ReloadTime": 1.5)");
    step();
    // The HUD only stands in as some live object to be locked on; what counts is that the target
    // is cleared once the magazine is empty.
    launcher()->target = world.find("HUD");
    launcher()->Shoot();
    step(3);
    launcher()->Shoot();
    step();
    EXPECT_TRUE(launcher()->Reloading);
    EXPECT_FALSE(launcher()->target);
    launcher()->Shoot();
    EXPECT_EQ(log.spawns("kit_round").size(), 2u) << "nothing while empty";
    step(60);
    EXPECT_TRUE(launcher()->Reloading);
    // ReloadingProcess is the share of the reload still to go: after about 1 s of 1.5 s it is 0.5
    // / 1.5 = 0.33. The tolerance of 0.03 is 0.045 s, just under three frames.
    EXPECT_NEAR(launcher()->ReloadingProcess, 0.5f / 1.5f, 0.03f);
    // Brings the wait since the last shot to 92 frames, about 1.53 s, just past the 1.5 s reload.
    step(31);
    EXPECT_FALSE(launcher()->Reloading);
    EXPECT_EQ(launcher()->Ammo, 4);
}

// The controller starts on index 1, the launcher. With two weapons the first G wraps round to 0
// and the second returns to 1, and the crosshair goes and comes back with the launcher. Press and
// release each get a frame of their own, so the input system sees both. any() looks up the weapons
// that are switched off.
TEST_F(Kit, controller_switches_with_g_fires_from_the_button_and_holds_outside_play) {
    rig(R"(, "FireRate": 0.01, "InfinityAmmo": true)");
    auto& in = engine::Input::instance();
    step();
    EXPECT_TRUE(world.find("Rig/Launcher")->active_self());
    EXPECT_FALSE(any("Rifle")->active_self());
    EXPECT_TRUE(hud()->should_show_crosshair);
    // F does nothing outside play.
    hud()->Mode = game::PlayMode::paused;
    in.key_down("f");
    step(10);
    in.key_up("f");
    step();
    EXPECT_TRUE(log.spawns("kit_round").empty());
    hud()->Mode = game::PlayMode::playing;
    in.key_down("g");
    step();
    in.key_up("g");
    step();
    EXPECT_EQ(controller()->CurrentWeapon, 0);
    EXPECT_TRUE(any("Rifle")->active_self());
    EXPECT_FALSE(any("Launcher")->active_self());
    EXPECT_FALSE(hud()->should_show_crosshair);
    in.key_down("g");
    step();
    in.key_up("g");
    step();
    EXPECT_EQ(controller()->CurrentWeapon, 1);
    EXPECT_TRUE(hud()->should_show_crosshair);
}

// The button hangs from the lower right corner, its centre at (1280 - 150, 150) = (1130, 150) and
// 200 wide, so it spans x 1030 to 1230 and y 50 to 250. The first touch at (300, 400) is well
// outside. The scene needs a canvas, so it is loaded here instead of through rig(), and the HUD's
// permission is again given after the first frame.
TEST_F(Kit, a_touch_on_the_fire_button_fires_and_one_elsewhere_does_not) {
    load(R"({"objects": [
      {"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "fire_btn", "components": [{"type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0],
          "size_delta": [200, 200], "anchored_position": [-150, 150]}, {"type": "Image"}]}]},
      {"name": "Rig", "components": [{"type": "WeaponController", "weapon_models": ["Rig/Rifle", "Rig/Launcher"],
         "WeaponLists": ["Rig/Rifle", "Rig/Launcher"]}], "children": [
        {"name": "Rifle"}, {"name": "Launcher", "components": [{"type": "WeaponLauncher", "Missile": "kit_round",
          "is_rocket_launcher": true, "InfinityAmmo": true, "FireRate": 0.01}]}]}]})");
    step();
    hud()->can_fire = true;
    hud()->Mode = game::PlayMode::playing;
    auto& in = engine::Input::instance();
    in.touch_down(1, {300, 400});
    step(10);
    in.touch_up(1, {300, 400});
    step(2);
    EXPECT_TRUE(log.spawns("kit_round").empty());
    in.touch_down(2, {1280 - 150, 150});
    step(10);
    in.touch_up(2, {1280 - 150, 150});
    step(2);
    EXPECT_GE(log.spawns("kit_round").size(), 1u);
}

TEST_F(Kit, the_rifle_form_hands_the_shot_to_a_player_bullet_aimed_where_the_screen_centre_points) {
    game_test::add_template("kit_bullet", R"({"name": "bullet", "components": [{"type": "player_bullet_mover"}]})");
    for (bool wall : {true, false}) {
        // The log carries over from one pass to the next; without this the second pass would count
        // the first one's bullet too.
        log.events.clear();
        load(std::string(R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [0, 1, 0], "components": [{"type": "Camera"}]},
          {"name": "Wall", "position": [0, 1, 30], "active": )") + (wall ? "true" : "false") + R"(,
           "components": [{"type": "BoxCollider", "size": [20, 20, 1]}]},
          {"name": "Gun", "position": [0.5, 0.5, 0], "components": [{"type": "WeaponLauncher", "Missile": "kit_round",
            "player_bullet": "kit_bullet", "InfinityAmmo": true}]}]})");
        step(10);
        world.find("Gun")->send_message("Shoot");
        EXPECT_TRUE(log.spawns("kit_round").empty()) << "no missile in the rifle form";
        auto bullets = log.spawns("kit_bullet");
        ASSERT_EQ(bullets.size(), 1u);
        EXPECT_EQ(game_test::spawn_position(bullets[0]), vec3(0.5, 0.5, 0));
        // The spawned object goes by the name inside the template, "bullet", while the log files
        // it under the template's own name, "kit_bullet". The target is read before another frame
        // runs.
        auto* mover = any("bullet")->get_component<game::player_bullet_mover>();
        const vec3 target = mover->target;
        // The bullet carries what it strikes and the rifle's damage, as the gun's do.
        EXPECT_FLOAT_EQ(mover->damage_is, 30.f);
        if (wall) {
            // The wall is centred at z = 30 and 1 thick, so its near face is at 30 - 0.5 = 29.5.
            EXPECT_NEAR(target.z, 29.5f, 1e-3f) << "the hit point";
            EXPECT_EQ(mover->target_object.get(), world.find("Wall"));
        } else {
            // The line starts at the camera, (0, 1, 0), and not at the gun, which stands at (0.5,
            // 0.5, 0): the bullet starts from the gun but heads for a point in front of the
            // camera.
            EXPECT_EQ(target, vec3(0, 1, 150)) << "the camera plus 150 along the launcher";
            EXPECT_FALSE(mover->target_object);
        }
    }
}

// ---- the missile ----------------------------------------------------------

class Missile : public game_test::GameWorld {
protected:
    // Puts a missile at the origin, facing +z, among four enemies at distances of about 40, 10, 65
    // and 90. Zero speed and zero noise keep it still, so the distances and angles hold however
    // many frames a test runs. `fields` follows the Noise value and must be empty or begin with a
    // comma.
    game::MoverMissile* launch(const std::string& fields) {
        load(R"({"objects": [
          {"name": "near", "tag": "Enemy", "position": [3, 0, 40]},
          {"name": "nearer_but_behind", "tag": "Enemy", "position": [0, 0, -10]},
          {"name": "far", "tag": "Enemy", "position": [0, 0, 65]},
          {"name": "beyond", "tag": "Enemy", "position": [0, 0, 90]},
          {"name": "missile", "components": [{"type": "SphereCollider", "radius": 0.2},
            {"type": "Rigidbody", "use_gravity": false},
            {"type": "MoverMissile", "Speed": 0, "SpeedMax": 0, "Noise": [0, 0, 0])" + fields + "}]}]}");
        return world.find("missile")->get_component<game::MoverMissile>();
    }
};

// The enemy 10 units off is the closest but lies behind, so picking "near" at about 40 over "far"
// at 65 shows that the cone is applied before distance decides.
TEST_F(Missile, a_seeker_flies_blind_for_41_frames_then_takes_the_nearest_target_in_its_cone_and_range) {
    auto* m = launch(R"(, "Seeker": true)");
    for (int f = 1; f <= 41; ++f) {
        step();
        ASSERT_FALSE(m->Target) << "frame " << f;
    }
    step();
    ASSERT_TRUE(m->Target) << "frame 42";
    EXPECT_EQ(m->Target->name(), "near");
    EXPECT_TRUE(m->locked);
}

// With a Damage component the missile goes at 2 - 0.5 = 1.5 s, without one at the full 2 s. The
// limit of 200 frames is 3.3 s, enough for either, and the tolerance is one and a half frames.
TEST_F(Missile, goes_off_half_a_second_before_its_lifetime_when_it_carries_an_impact_component) {
    struct Case {
        bool impact;
        double gone_at;
    };
    for (auto c : {Case{true, 1.5}, Case{false, 2.0}}) {
        const std::string name = c.impact ? "kit_missile_fused" : "kit_missile_plain";
        game_test::add_template(name, std::string(R"({"name": "m", "components": [
            {"type": "MoverMissile", "LifeTime": 2, "Noise": [0, 0, 0]})") +
                                                   (c.impact ? R"(, {"type": "Damage"})" : "") + "]}");
        load(R"({"objects": []})");
        step();
        std::string err;
        const double t0 = world.time().time;
        world.instantiate(*engine::Assets::instance().get_template(name, err), vec3(0.f), engine::identity_rotation());
        ASSERT_TRUE(step_until([&] { return !any("m"); }, 200));
        EXPECT_NEAR(world.time().time - t0, c.gone_at, 1.5 / 60) << (c.impact ? "with" : "without") << " impact";
    }
}

// The targets are assigned by hand. The first one, about 4 degrees off the nose, survives a frame,
// which shows that the drop after it comes from the second one's place behind the missile and not
// from a target being cleared each frame.
TEST_F(Missile, a_target_that_leaves_the_cone_is_dropped) {
    auto* m = launch("");
    step();
    m->Target = world.find("near");
    step();
    EXPECT_TRUE(m->Target);
    m->Target = world.find("nearer_but_behind");
    step();
    EXPECT_FALSE(m->Target);
}

TEST_F(Missile, its_velocity_is_its_speed_per_physics_step_along_its_facing) {
    auto* m = launch(R"(, "LifeTime": 10)");
    // Set after loading because launch() writes zero for both. With the two equal, a speed moving
    // towards its maximum has nowhere to go, and the expected velocity is 4000 x 0.02 = 80 along
    // z.
    m->Speed = 4000;
    m->SpeedMax = 4000;
    step(3);
    const vec3 v = world.find("missile")->get_component<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, 4000 * 0.02f, 1e-3f);
    EXPECT_NEAR(v.x, 0.f, 1e-4f);
}

}  // namespace
