// The feedback a player gets on the shipped gameplay scene: hit markers by kind,
// the damage flash on the first hit, the left-handed HUD, the player's colour
// palette and vibration, and the controls panel reached from the pause panel.
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/edge_vignette.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/breath_control.h"
#include "game/player/fps_controller.h"
#include "game/player/gun.h"
#include "game/player/player_bullet_mover.h"
#include "game/enemies/fire/enemy_bullet_mover.h"
#include "game/player/player_damage_controller.h"
#include "game/session/game_manager.h"
#include "game/session/hud_mirror.h"
#include "game/shared/graphics_quality.h"
#include "game/shared/player_feedback.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

namespace {

class HudFeedback : public game_test::GameWorld {
protected:
    void start_level(int level = 2) {
        game::GameManager::level_no = level;
        std::string err;
        ASSERT_TRUE(world.load_scene("1", &err)) << err;
        step(2);
        ASSERT_TRUE(world.find("StartCanvas/StartPanel/StartButton")->get_component<engine::Button>()->press());
        step(10);
    }
    std::vector<std::string> marker_kinds() const {
        std::vector<std::string> out;
        for (auto& e : log.events)
            if (e.kind == "hit_marker") out.push_back(e.fields.value("hit", ""));
        return out;
    }
    // One of the player's bullets sent at a live soldier with `damage`.
    void shoot_soldier(float damage) {
        auto* soldier = world.find_with_tag("enemy_soldier");
        ASSERT_NE(soldier, nullptr);
        auto* gun = world.find_with_tag("Player")->get_component_in_children<game::Gun>();
        ASSERT_NE(gun, nullptr);
        auto* bullet =
            world.instantiate(gun->player_bullet, soldier->transform().position() + engine::vec3{0.f, 1.f, 3.f},
                              engine::identity_rotation());
        ASSERT_NE(bullet, nullptr);
        auto* mover = bullet->get_component<game::player_bullet_mover>();
        mover->target_object = soldier;
        mover->damage_is = damage;
        mover->target = soldier->transform().position() + engine::vec3{0.f, 1.f, 0.f};
        // The bullet goes once it has delivered: wait on the marker it makes.
        const std::size_t before = marker_kinds().size();
        ASSERT_TRUE(step_until([&] { return marker_kinds().size() > before; }, 120));
    }
};

TEST_F(HudFeedback, every_hit_shows_its_marker_body_head_and_kill_each_its_own) {
    start_level();
    auto* marker = world.find("HudCanvas/HitMarker");
    ASSERT_NE(marker, nullptr);
    shoot_soldier(1.f);  // a graze: he stands
    EXPECT_TRUE(marker->active_self());
    EXPECT_EQ(marker->get_component<engine::Image>()->sprite, "hud_icons:hit_body");
    shoot_soldier(10000.f);  // the gun's head-shot damage
    EXPECT_EQ(marker->get_component<engine::Image>()->sprite, "hud_icons:hit_head");
    shoot_soldier(5000.f);  // a body shot that fells the next one
    EXPECT_EQ(marker->get_component<engine::Image>()->sprite, "hud_icons:hit_kill");
    EXPECT_EQ(marker_kinds(), (std::vector<std::string>{"body", "head", "kill"}));
    // Each with its tick, and the mark fades away within half a second.
    int ticks = 0;
    for (auto& e : log.events)
        if (e.kind == "sound" && e.fields.value("clip", "").rfind("hit_", 0) == 0) ++ticks;
    EXPECT_EQ(ticks, 3);
    step(40);
    EXPECT_FALSE(marker->active_self());
}

TEST_F(HudFeedback, the_ammunition_counter_tells_the_rounds_ready_and_hides_with_the_launcher) {
    start_level();
    auto* gun = world.find_with_tag("Player")->get_component_in_children<game::Gun>();
    ASSERT_NE(gun, nullptr);
    auto* count = world.find("HudCanvas/Cartridges/Count")->get_component<engine::Text>();
    auto icons = [&] {
        int n = 0;
        for (int i = 1; i <= 10; ++i)
            n += world.find("HudCanvas/Cartridges/Bullet_" + std::string(i < 10 ? "0" : "") + std::to_string(i))
                     ->active_self();
        return n;
    };
    const int ready = gun->rounds_ready();
    ASSERT_GT(ready, 1);
    // From the first frame: the rifle's own rounds, not the upgrade level's one cartridge.
    EXPECT_EQ(count->text, std::to_string(ready) + " | \u221e");
    EXPECT_EQ(icons(), std::min(ready, 10));
    // A round spent (a shot at the sky costs none, so the test spends it itself)
    // and the gun's report of it.
    gun->AmmoIn -= 1;
    gun->game_object().send_message("bullet_fired");
    EXPECT_EQ(gun->rounds_ready(), ready - 1);
    EXPECT_EQ(count->text, std::to_string(ready - 1) + " | \u221e");
    // The launcher has its rocket count; the cartridges go while it is out.
    auto* cartridges = world.find("HudCanvas/Cartridges");
    ASSERT_TRUE(cartridges->active_self());
    ASSERT_TRUE(world.find("HudCanvas/SwitchButton")->get_component<engine::Button>()->press());
    step(3);
    EXPECT_FALSE(cartridges->active_self());
    ASSERT_TRUE(world.find("HudCanvas/SwitchButton")->get_component<engine::Button>()->press());
    step(3);
    EXPECT_TRUE(cartridges->active_self());
    EXPECT_EQ(count->text, std::to_string(ready - 1) + " | \u221e");
}

TEST_F(HudFeedback, holding_the_breath_steadies_the_scope_for_a_few_seconds_then_it_must_recover) {
    start_level();
    world.find_with_tag("Player")->send_message("zoom_pressed");
    step(10);
    auto* motor = world.find_with_tag("Player")->get_component_in_children<game::FPSController>();
    ASSERT_NE(motor, nullptr);
    EXPECT_FLOAT_EQ(motor->breathHolderValtarget, 1.f);
    auto* button = world.find("HudCanvas/BreathButton")->get_component<engine::Button>();
    auto* breath = button->game_object().get_component<game::breath_control>();
    ASSERT_TRUE(button->hold());
    step(60);  // a second: the sway has eased almost to nothing
    EXPECT_TRUE(breath->holding());
    EXPECT_FLOAT_EQ(motor->breathHolderValtarget, 0.f);
    EXPECT_LT(motor->breathHolderVal, 0.01f);
    // Held on, the breath gives out after four seconds and the sway returns.
    step(200);
    EXPECT_FALSE(breath->holding());
    EXPECT_FLOAT_EQ(motor->breathHolderValtarget, 1.f);
    button->release();
    step();
    // Recovering: the button cannot hold it again until the veil has swept away.
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(world.find("HudCanvas/BreathButton/Recovery")->active_self());
    EXPECT_FALSE(button->hold());
    step(200);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(world.find("HudCanvas/BreathButton/Recovery")->active_self());
    // Let go early, the breath returns at once.
    ASSERT_TRUE(button->hold());
    step(30);
    button->release();
    step();
    EXPECT_FALSE(breath->holding());
    EXPECT_FLOAT_EQ(motor->breathHolderValtarget, 1.f);
}

TEST_F(HudFeedback, the_armour_bar_shows_what_is_left_of_the_armour_and_the_count_the_enemies_left) {
    game::profile::set(game::profile::armour_selected, -1);  // none put on (a fresh profile wears kind 0)
    start_level();
    auto* hud = world.find_with_tag("ingamegui");
    auto* bar = world.find("HudCanvas/ArmourBar");
    auto* fill = world.find("HudCanvas/ArmourBar/Fill")->get_component<engine::Image>();
    EXPECT_FALSE(bar->active_self()) << "no armour put on";
    // The player's damage starts below zero by the armour worn.
    hud->send_message("health_changes", -120);
    EXPECT_TRUE(bar->active_self());
    EXPECT_FLOAT_EQ(fill->fill_amount, 1.f);
    hud->send_message("health_changes", -60);
    EXPECT_FLOAT_EQ(fill->fill_amount, 0.5f);
    hud->send_message("health_changes", 10);
    EXPECT_FALSE(bar->active_self());

    auto* value = world.find("HudCanvas/EnemiesLeft/Value")->get_component<engine::Text>();
    step(12);
    const auto soldiers = world.find_all_with_tag("enemy_soldier");
    ASSERT_FALSE(soldiers.empty());
    const int all = static_cast<int>(soldiers.size() + world.find_all_with_tag("Enemy").size());
    EXPECT_EQ(value->text, std::to_string(all));
    soldiers.front()->send_message("damage_is", 10000.f);
    step(12);
    EXPECT_EQ(value->text, std::to_string(all - 1));
}

TEST_F(HudFeedback, the_first_hit_of_a_level_flashes_the_damage_overlay) {
    start_level();
    auto* overlay = world.find("DamageCanvas/Overlay");
    ASSERT_NE(overlay, nullptr);
    world.find_with_tag("Player")->send_message("make_damage", 5.f);
    step();
    EXPECT_TRUE(overlay->active_self());
    EXPECT_GT(overlay->get_component<engine::EdgeVignette>()->color.a, 0.5f);
}

TEST_F(HudFeedback, the_left_handed_setting_mirrors_the_hud_and_back) {
    start_level();
    auto fire_x = [&] {
        return world.find("HudCanvas/FireButton")->get_component<engine::RectTransform>()->rect().center().x;
    };
    const float right = fire_x();
    EXPECT_GT(right, 640.f);
    game::profile::set(game::profile::left_handed, 1);
    step();
    EXPECT_NEAR(fire_x(), 1280.f - right, 1.f);
    EXPECT_GT(world.find("HudCanvas/Items/AirStrikeButton")->get_component<engine::RectTransform>()->rect().center().x,
              640.f);
    game::profile::set(game::profile::left_handed, 0);
    step();
    EXPECT_NEAR(fire_x(), right, 1.f);
}

TEST_F(HudFeedback, the_colour_blind_palette_and_the_vibration_setting_apply) {
    start_level();
    EXPECT_EQ(game::feedback::foe_colour(), (engine::vec4{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(game::feedback::clear_colour(), (engine::vec4{0.f, 1.f, 0.f, 1.f}));
    game::profile::set(game::profile::colour_safe, 1);
    // Orange against blue: apart in brightness and in the blue-yellow axis that
    // red-green colour blindness keeps.
    const auto foe = game::feedback::foe_colour(), clear = game::feedback::clear_colour();
    EXPECT_GT(foe.r, 0.9f);
    EXPECT_LT(foe.b, 0.1f);
    EXPECT_GT(clear.b, 0.9f);
    // The crosshair follows on its next frame.
    step(2);
    auto c = world.find("HudCanvas/Crosshair/Across")->get_component<engine::Image>()->color;
    EXPECT_TRUE(c == foe || c == clear || c == engine::vec4(1.f, 1.f, 1.f, 0.85f)) << c.r << " " << c.g << " " << c.b;
    // Vibration: headless, no device plays it, but the request is made only when allowed.
    auto pulses = [&] {
        int n = 0;
        for (auto& e : log.events) n += e.kind == "vibrate";
        return n;
    };
    world.find_with_tag("Player")->send_message("make_damage", 5.f);
    EXPECT_EQ(pulses(), 1);
    game::profile::set(game::profile::vibration, 0);
    EXPECT_FALSE(game::feedback::vibrate(1.f, 0.1f));
    EXPECT_EQ(pulses(), 1);
}

TEST_F(HudFeedback, the_pause_panel_opens_the_controls_and_each_switch_saves_its_choice) {
    start_level();
    world.find_with_tag("ingamegui")->send_message("paused_btn_pressed");
    step();
    ASSERT_TRUE(world.find("PanelCanvas/PausePanel/Box/ControlsButton")->get_component<engine::Button>()->press());
    step();
    ASSERT_TRUE(world.find("PanelCanvas/ControlsPanel")->active_self());
    struct Row {
        const char* row;
        game::profile::IntKey key;
        int first;
    };
    for (const Row& r :
         {Row{"InvertLook", game::profile::invert_look, 0}, Row{"Vibration", game::profile::vibration, 1},
          Row{"LeftHanded", game::profile::left_handed, 0}, Row{"ColourSafe", game::profile::colour_safe, 0}}) {
        const std::string base = std::string("PanelCanvas/ControlsPanel/Box/") + r.row + "/Toggle";
        auto* label = world.find(base + "/Label")->get_component<engine::Text>();
        EXPECT_EQ(label->text, r.first ? "YES" : "NO") << r.row;
        ASSERT_TRUE(world.find(base)->get_component<engine::Button>()->press());
        step();
        EXPECT_EQ(game::profile::get(r.key, -1), 1 - r.first) << r.row;
        EXPECT_EQ(label->text, r.first ? "NO" : "YES") << r.row;
    }
    // The scope's speed slider stores twice its place.
    world.find("PanelCanvas/ControlsPanel/Box/ScopeSpeed")->send_message("value_changed", 0.3f);
    EXPECT_FLOAT_EQ(game::profile::get(game::profile::scope_sen_value, 0.f), 0.6f);
    ASSERT_TRUE(world.find("PanelCanvas/ControlsPanel/Box/Back")->get_component<engine::Button>()->press());
    step();
    EXPECT_FALSE(world.find("PanelCanvas/ControlsPanel")->active_self());
}

// The graphics row steps high, low, medium and back, saves each choice, and the
// renderer's level follows it; a fresh profile leaves the level to the setting.
TEST_F(HudFeedback, the_graphics_row_saves_the_quality_the_renderer_then_takes) {
    start_level();
    EXPECT_EQ(game::chosen_render_quality(), std::nullopt);
    world.find_with_tag("ingamegui")->send_message("paused_btn_pressed");
    step();
    ASSERT_TRUE(world.find("PanelCanvas/PausePanel/Box/ControlsButton")->get_component<engine::Button>()->press());
    step();
    const std::string base = "PanelCanvas/ControlsPanel/Box/Graphics/Toggle";
    auto* label = world.find(base + "/Label")->get_component<engine::Text>();
    EXPECT_EQ(label->text, "HIGH");
    for (const auto& [word, level] : {std::pair{"LOW", "low"}, {"MEDIUM", "medium"}, {"HIGH", "high"}}) {
        ASSERT_TRUE(world.find(base)->get_component<engine::Button>()->press());
        step();
        EXPECT_EQ(label->text, word);
        EXPECT_EQ(game::chosen_render_quality(), std::optional<std::string_view>(level));
    }
    // A choice the panel never offers is not taken for one.
    game::profile::set(game::profile::graphics_quality, 7);
    EXPECT_EQ(game::chosen_render_quality(), std::nullopt);
}

// A hit's arc shows the side it came from, relative to where the player looks, and fades.
TEST_F(HudFeedback, a_hit_shows_the_arc_of_the_side_it_came_from_and_it_fades) {
    start_level();
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::vec3 eye = cam->transform().position(), ahead = cam->transform().forward(),
                       right = cam->transform().right();
    struct Case {
        engine::vec3 from;
        const char* arc;
    };
    const char* arcs[] = {"Front", "Right", "Back", "Left"};
    for (const Case& c : {Case{eye + ahead * 50.f, "Front"}, Case{eye + right * 50.f + ahead * 10.f, "Right"},
                          Case{eye - ahead * 50.f, "Back"}, Case{eye - right * 50.f, "Left"}}) {
        world.find_with_tag("ingamegui")->send_message("show_hit_direction", c.from);
        step();
        for (const char* a : arcs)
            EXPECT_EQ(world.find(std::string("HudCanvas/HitArcs/") + a)->active_self(), std::string(a) == c.arc)
                << a << " for a hit from the " << c.arc;
        step(80);  // 1.33 s: past the arc's 1.2 s
        EXPECT_FALSE(world.find(std::string("HudCanvas/HitArcs/") + c.arc)->active_self()) << c.arc;
    }
}

// A soldier's round that reaches the player from his right lights the right arc.
TEST_F(HudFeedback, an_enemy_round_that_reaches_the_player_shows_its_side) {
    start_level();
    auto* player = world.find_with_tag("Player");
    auto* cam = engine::Camera::main();
    const engine::vec3 at = player->transform().position();
    std::string err;
    auto t = engine::Assets::instance().get_template("enemy_bullet", err);
    ASSERT_TRUE(t) << err;
    const engine::vec3 from = at + cam->transform().right() * 40.f + engine::vec3{0.f, 1.f, 0.f};
    auto* round = world.instantiate(*t, from, engine::identity_rotation());
    ASSERT_NE(round, nullptr);
    round->get_component<game::enemy_bullet_mover>()->target = at + engine::vec3{0.f, 1.f, 0.f};
    ASSERT_TRUE(step_until([&] { return world.find("HudCanvas/HitArcs/Right")->active_self(); }, 60));
    EXPECT_FALSE(world.find("HudCanvas/HitArcs/Left")->active_self());
}

// The music turns to its combat track when the first round strikes an enemy, once:
// later hits leave it playing on.
TEST_F(HudFeedback, the_first_hit_on_an_enemy_starts_the_combat_music_once) {
    start_level();
    auto* music = world.find_with_tag("music")->get_component<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip.name, "music_calm");
    auto combat_starts = [&] {
        int n = 0;
        for (auto& e : log.events) n += e.kind == "sound" && e.fields.value("clip", "") == "music_combat";
        return n;
    };
    shoot_soldier(1.f);
    EXPECT_EQ(music->clip.name, "music_combat");
    EXPECT_TRUE(music->is_playing());
    shoot_soldier(1.f);
    step(10);
    EXPECT_EQ(combat_starts(), 1) << "a later hit restarted the combat track";
}

}  // namespace
