#pragma once
// A small player rig for the weapon and look tests: the HUD object, a player
// with the weapon holder, view controller and camera looking along +Z from the
// origin, the rocket launcher (weapon 0) and a bolt-action rifle (weapon 1).
#include "engine/anim/animation.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/player/fps_controller.h"
#include "game/player/golden_effect_controller.h"
#include "game/player/gun.h"
#include "game/player/gun_handdle.h"
#include "game/player/mouse_look.h"
#include "game/session/game_manager.h"
#include "game/session/in_game_gui.h"
#include "game/session/tutorial.h"
#include "game/shared/game_data.h"
#include "tests/support/game_test_support.h"

namespace player_test {

inline constexpr const char* kBullet = R"({"name": "test_bullet", "layer": 8, "components": [{"type": "player_bullet_mover"}]})";
inline constexpr const char* kRocket =
    R"({"name": "test_rocket", "layer": 8, "components": [{"type": "player_bullet_mover", "is_rocket": true}]})";
inline constexpr const char* kShell = R"({"name": "test_shell", "layer": 8})";
inline constexpr const char* kGolden = R"({"name": "test_golden", "layer": 8})";

// Clips of one second each (the bolt and reload progress reach 0.9 after 0.9 s).
inline constexpr const char* kClips = R"([
  {"name": "Idle", "length": 1, "loop": true}, {"name": "Shoot", "length": 0.2},
  {"name": "Reload", "length": 1}, {"name": "Bolt", "length": 1}])";

inline std::string rig_scene(const std::string& extra_objects = "") {
    const std::string clips = kClips;
    return R"({"objects": [
  {"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]},
  {"name": "Sound", "tag": "interactive_sound"},
  {"name": "HeadShot", "active": false},
  {"name": "Notice", "active": false},
  {"name": "Clips", "components": [{"type": "clip_size_manager"}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "MouseLook"}, {"type": "FPSInputController"}, {"type": "GunHanddle", "FPScamera": "Player/Head/Cam"}],
   "children": [{"name": "Head", "components": [{"type": "FPSController", "FPSCamera": "Player/Head/Cam"}],
     "children": [{"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "field_of_view": 60}],
       "children": [
         {"name": "rocket_launcher", "layer": 9, "components": [
            {"type": "Gun", "is_rocket_launcher": true, "FireRate": 1.0, "player_bullet": "test_rocket",
             "rocket_launcher": "Player/Head/Cam/rocket_launcher/Loaded", "out_of_rockets": "Notice",
             "MissileOuter": "Player/Head/Cam/rocket_launcher/Muzzle", "ZoomFOVLists": [40]},
            {"type": "Animation", "clips": )" + clips + R"(, "default_clip": "Idle"}],
          "children": [{"name": "Loaded", "layer": 9}, {"name": "Muzzle", "layer": 9}]},
         {"name": "rifle", "layer": 9, "components": [
            {"type": "Gun", "player_bullet": "test_bullet", "head_shot_obj": "HeadShot", "Shell": "test_shell",
             "ShellSpawn": "Player/Head/Cam/rifle/Spawn", "MissileOuter": "Player/Head/Cam/rifle/Muzzle",
             "golden_bullet_obj": "test_golden", "clip_size_panel": "Clips", "ZoomFOVLists": [40]},
            {"type": "Animation", "clips": )" + clips + R"(, "default_clip": "Idle"}],
          "children": [{"name": "Spawn", "layer": 9}, {"name": "Muzzle", "layer": 9}]}]}]}]}
)" + extra_objects + "]}";
}

class Rig : public game_test::GameWorld {
protected:
    void SetUp() override {
        game_test::add_template("test_bullet", kBullet);
        game_test::add_template("test_rocket", kRocket);
        game_test::add_template("test_shell", kShell);
        game_test::add_template("test_golden", kGolden);
        game::GameManager::level_no = 3;
    }
    // The level environment: look limits of 90 degrees either way, starting straight ahead.
    static std::string env(const char* limits = "[90, -90, 0]") {
        return std::string(R"(, {"name": "Env", "tag": "env", "components": [{"type": "array_start_pos", "rot_x_limits": )") +
               limits + "}]}";
    }
    // Loads the rig with the weapon upgrade levels, then runs the first frame.
    void load_rig(int clip = 1, int damage = 1, int zoom = 1, const std::string& extra = env()) {
        load(rig_scene(extra));
        auto* data = game::game_data::Instance();
        data->ist_clip_size = clip;
        data->ist_damage = damage;
        data->zoom = zoom;
        step();
    }
    game::Gun* rifle() { return any("rifle")->get_component<game::Gun>(); }
    game::Gun* launcher() { return any("rocket_launcher")->get_component<game::Gun>(); }
    game::GunHanddle* holder() { return any("Player")->get_component<game::GunHanddle>(); }
    game::FPSController* motor() { return any("Head")->get_component<game::FPSController>(); }

    // A target straight ahead: a box on the centre ray at distance z, with a tag
    // and an optional root above it.
    engine::GameObject* target(const std::string& name, const std::string& tag, float z,
                               engine::GameObject* parent = nullptr, float size = 2.f) {
        auto* o = world.create_object(name, parent);
        o->set_tag(tag);
        o->transform().set_position({0.f, 0.f, z});
        o->transform().set_local_scale({size, size, 2.f});
        o->add_component<engine::BoxCollider>();
        return o;
    }
    // Steps until the gun is past its fire-rate wait from the start of the level.
    void wait_ready(game::Gun* g, float seconds = 0.3f) {
        step(static_cast<int>(seconds * 60.f) + 1);
        ASSERT_EQ(g->gunState, game::Gun::Ready);
    }
};

}  // namespace player_test
