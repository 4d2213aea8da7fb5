// The golden bullet: the freeze, the slow motion, the one killing hit, the
// camera's return and the flag that blocks the gun meanwhile.
#include "engine/render/mesh_renderer.h"
#include "game/enemies/damage/enemy_damage.h"
#include "game/player/golden_effect_controller.h"
#include "game/session/game_manager.h"
#include "tests/support/game_test_support.h"

using game::golden_effect_controller;

namespace {

// The head is a child of the soldier, and only the soldier carries enemy_damage, so a shot at the
// head has to find its way up to the parent.
constexpr const char* kGoldenScene = R"({"objects": [
  {"name": "hud", "tag": "ingamegui"},
  {"name": "voice", "tag": "interactive_sound"},
  {"name": "ZoomPanel", "tag": "zoom_panel"},
  {"name": "Player", "tag": "Player", "position": [0, 1, 0]},
  {"name": "soldier", "tag": "enemy_soldier", "position": [0, 0, 40], "components": [{"type": "enemy_damage"}],
   "children": [{"name": "Head", "tag": "head", "position": [0, 1.7, 0]}]},
  {"name": "Setter", "components": [{"type": "golden_bullet_setter"}]}
]})";

// The components refer to the children by name (Cam, Barrel, Muzzle, Sound, Model), so renaming a
// child means changing the matching field too. The model's alpha starts at 0.8, which makes the
// later return to only half visible as a change.
constexpr const char* kGolden = R"({"name": "golden", "components": [
    {"type": "golden_effect_controller", "cam_object": "Cam"},
    {"type": "golden_bullet_starter", "barrel_obj": "Barrel", "muzzle": "Muzzle"},
    {"type": "golden_bullet_sounds", "audio_player": "Sound"},
    {"type": "fade_in_out", "render_to_fade": "Model"}],
  "children": [
    {"name": "Model", "components": [{"type": "MeshRenderer", "mesh": "capsule", "tint": [0.5, 0.4, 0.1, 0.8]}]},
    {"name": "Cam", "position": [0.5, 0.3, -2], "components": [{"type": "Camera", "depth": 5},
      {"type": "Animation", "play_automatically": false, "clips": [{"name": "cam_anim1", "length": 2}]},
      {"type": "goBack_to_player"}]},
    {"name": "Barrel"}, {"name": "Muzzle", "active": false}, {"name": "Sound", "components": [{"type": "AudioSource"}]}]})";

// The level number and the flag are static and survive from test to test, so they are set before
// the scene is loaded. The first step lets the scene's components begin their work before a shot
// is fired.
class GoldenBullet : public game_test::GameWorld {
protected:
    GoldenBullet() {
        game_test::add_template("golden", kGolden);
        game::GameManager::level_no = 4;
        golden_effect_controller::is_golden_bullet = true;  // left over from an interrupted kill-cam
        load(kGoldenScene);
        step();
    }
    // Sends the point to fly to and then the object hit, both before the new bullet has seen a
    // frame.
    engine::GameObject* fire_at(engine::GameObject* hit) {
        std::string err;
        engine::TemplateRef ref{"golden", engine::Assets::instance().get_template("golden", err)};
        auto* g = world.instantiate(ref, {0, 1, 1}, engine::identity_rotation());
        g->send_message("set_final_target", hit->transform().position());
        g->send_message("set_final_gb", hit);
        return g;
    }
    // Each change of the world's time scale, in the order in which it was logged.
    std::vector<float> scales() {
        std::vector<float> out;
        for (auto& e : log.of_kind("time_scale")) out.push_back(e.fields["value"].get<float>());
        return out;
    }
};

TEST_F(GoldenBullet, the_last_soldier_takes_one_killing_hit_in_slow_motion_and_the_flag_holds_until_the_camera_is_back) {
    EXPECT_FALSE(golden_effect_controller::is_golden_bullet) << "a level starts with the flag clear";
    auto* soldier = world.find("soldier");
    fire_at(world.find("soldier/Head"));
    // No frame has passed since the shot: the flag, the slower time, the halted soldiers and the
    // hidden zoom panel all follow from the messages themselves.
    EXPECT_TRUE(golden_effect_controller::is_golden_bullet);
    EXPECT_FLOAT_EQ(world.time().time_scale, 0.5f);
    EXPECT_EQ(log.messages("golden_shot_stop_navmesh_agent").size(), 1u);
    EXPECT_FALSE(any("ZoomPanel")->active_self());

    ASSERT_TRUE(step_until([&] { return soldier->compare_tag("dead_soldier"); }, 60 * 4));
    const auto hits = log.messages("damage_is");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].fields["to"], "soldier");
    // The log holds values as text, so the expected number goes through the same conversion to get
    // the same formatting.
    EXPECT_EQ(hits[0].fields["value"], engine::Value(10000.f).to_string());
    EXPECT_FLOAT_EQ(world.time().time_scale, 1.f) << "normal speed at the hit";
    EXPECT_TRUE(any("ZoomPanel")->active_self());
    EXPECT_EQ(log.messages("play_golden_shot").size(), 1u);

    // The slow motion deepened through the flight, from 0.5 toward 0.1.
    auto s = scales();
    ASSERT_GT(s.size(), 10u);
    EXPECT_FLOAT_EQ(s.back(), 1.f);
    // The first entry is not compared, and neither is the last, which is the jump back to 1.
    // Everything between may only fall or stay level.
    for (std::size_t i = 2; i + 1 < s.size(); ++i) EXPECT_LE(s[i], s[i - 1]);
    // The entry before that jump is the slowest point reached: the hit comes at about 0.22, before
    // the scale gets down to 0.1.
    EXPECT_NEAR(s[s.size() - 2], 0.22f, 0.03f);

    step();
    EXPECT_FALSE(world.find("golden")) << "the bullet is removed";
    // Found by its bare name although its former parent is gone, so the camera must have been
    // detached before the bullet was removed.
    auto* cam = world.find("Cam");
    ASSERT_TRUE(cam) << "the camera flies back on its own";
    EXPECT_TRUE(golden_effect_controller::is_golden_bullet) << "the gun stays blocked during the return";
    ASSERT_TRUE(step_until([&] { return !golden_effect_controller::is_golden_bullet; }, 60));
    // The flag clears first, and the camera itself is gone a frame later.
    step();
    EXPECT_FALSE(world.find("Cam"));
}

TEST_F(GoldenBullet, a_target_that_died_in_flight_takes_nothing_but_the_kill_cam_ends_as_usual) {
    auto* soldier = world.find("soldier");
    fire_at(world.find("soldier/Head"));
    // Ten frames put the bullet well on its way while the target is still alive.
    step(10);
    soldier->send_message("damage_is", 100.f);
    // Drops the damage message sent just above, so that any found afterwards must come from the
    // bullet.
    log.events.clear();
    ASSERT_TRUE(step_until([&] { return !world.find("golden"); }, 60 * 4));
    EXPECT_TRUE(log.messages("damage_is").empty());
    EXPECT_FLOAT_EQ(world.time().time_scale, 1.f);
    // With nothing left to hit, the flag must still clear; otherwise the gun would stay blocked.
    ASSERT_TRUE(step_until([&] { return !golden_effect_controller::is_golden_bullet; }, 120));
}

TEST_F(GoldenBullet, the_tint_vanishes_at_launch_and_returns_to_half) {
    auto* g = fire_at(world.find("soldier/Head"));
    auto* model = g->transform().find("Model")->get_component<engine::MeshRenderer>();
    step();
    EXPECT_NEAR(model->tint.a, 0.f, 0.02f);
    // Red keeps its value from the template, so the fade touches alpha alone.
    EXPECT_FLOAT_EQ(model->tint.r, 0.5f);
    step(30);
    EXPECT_GT(model->tint.a, 0.f);
    // The ceiling is 0.5 and not the template's 0.8, with a small allowance for rounding.
    EXPECT_LE(model->tint.a, 0.5f + 0.02f);
}

}  // namespace
