// The player's health: hits, armour, the recovery window, the medic kit, death
// and the level's alarm.
#include "engine/ui/image.h"
#include "game/player/player_damage_controller.h"
#include "game/session/game_manager.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

using game::player_damage_controller;

namespace {

// Hurts a player in small scenes and checks the damage total, which counts upwards: 0 is full
// health, armour starts it below 0 and 100 is death. The fixture writes the level and the armour
// choice before loading, because the controller uses the choice up as it starts. Hits then arrive
// as messages, and waits between them decide whether they fall inside the recovery window. Results
// are read from the controller, from the logged health_changes values and from messages to other
// objects.
constexpr const char* kDamageScene = R"({"objects": [
  {"name": "hud", "tag": "ingamegui"},
  {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Overlay", "components": [{"type": "Image", "color": [0.8, 0.1, 0.1, 1]}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "player_damage_controller", "damage_shower_texture": "Overlay"}]},
  {"name": "s1", "tag": "enemy_soldier"}, {"name": "s2", "tag": "enemy_soldier"}
]})";

// Each play loads the scene anew and fetches the controller again, so a pointer kept from an
// earlier play must not be used. The profile is not cleared by play: what one call leaves there,
// the next one finds.
class PlayerHealth : public game_test::GameWorld {
protected:
    // armour: the "armour_selected" waiting for the level; kAbsent leaves the key out.
    static constexpr int kAbsent = -2;
    void play(int level, int armour = -1) {
        game::GameManager::level_no = level;
        if (armour != kAbsent) game::profile::set(game::profile::armour_selected, armour);
        load(kDamageScene);
        // One step lets the controller start, which takes the armour and sends the first health
        // report.
        step();
        player = world.find("Player")->get_component<player_damage_controller>();
    }
    void hit(float amount) { world.find("Player")->send_message("make_damage", amount); }
    // The extra frame makes the wait slightly longer than asked: 1.2 s becomes 73 frames, safely
    // past the 1.15 s window of level 1.
    void wait(float seconds) { step(static_cast<int>(seconds * 60.f) + 1); }
    std::vector<int> reports() { return log.int_values("health_changes"); }
    player_damage_controller* player = nullptr;
};

TEST_F(PlayerHealth, five_spaced_hits_of_twenty_kill_the_player_once) {
    play(1);
    // Six hits for five that count: the total reaches 100 on the fifth, and the sixth must add
    // neither damage nor a report. The leading 0 in the reports comes from loading.
    for (int i = 0; i < 6; ++i) {
        hit(20.f);
        wait(1.2f);
    }
    EXPECT_EQ(reports(), (std::vector<int>{0, 20, 40, 60, 80, 100}));
    EXPECT_TRUE(player->is_player_dead);
    EXPECT_FLOAT_EQ(player->overall_damage, 100.f) << "no hit counts after death";
    ASSERT_EQ(log.messages("player_dead").size(), 1u);
    EXPECT_EQ(log.messages("player_dead")[0].fields["tag"], "ingamegui");
    EXPECT_EQ(log.messages("play_player_killed_sound").size(), 1u);
    world.find("Player")->send_message("use_medic_kit");
    EXPECT_FLOAT_EQ(player->overall_damage, 0.f) << "a medic kit still resets it";
    EXPECT_EQ(reports().back(), 0);
}

TEST_F(PlayerHealth, armour_adds_to_the_health_for_one_level_and_is_used_up) {
    // Two in stock, so that using one up shows as 1.
    game::profile::set(game::profile::shield(0), 2);
    play(1, 0);
    EXPECT_FLOAT_EQ(player->overall_damage, -100.f);
    EXPECT_EQ(reports(), std::vector<int>{-100});
    EXPECT_EQ(game::profile::get(game::profile::armour_selected), -1);
    EXPECT_EQ(game::profile::get(game::profile::shield(0)), 1);
    // From -100 it takes 200 points to reach 100. After 199 the total is 99 and the player lives;
    // the next one kills.
    for (int i = 0; i < 199; ++i) {
        hit(1.f);
        wait(1.2f);
    }
    EXPECT_FALSE(player->is_player_dead) << "199 damage with armour kind 0";
    hit(1.f);
    EXPECT_TRUE(player->is_player_dead);
}

TEST_F(PlayerHealth, a_profile_without_the_armour_key_plays_with_armour_kind_0) {
    play(1, kAbsent);
    // A missing key reads as 0, which is a real armour kind, whereas "none" is -1. The start then
    // writes -1, so the gift lasts for one level.
    EXPECT_FLOAT_EQ(player->overall_damage, -100.f);
    EXPECT_EQ(game::profile::get(game::profile::armour_selected), -1);
}

TEST_F(PlayerHealth, armour_kinds_and_the_medic_kit_set_the_starting_damage) {
    struct Case {
        int armour;
        float damage;
    };
    // The last case gets no armour although it writes no key: the play before it used up kind 2
    // and left -1 in the profile.
    for (const Case c : {Case{-1, 0.f}, Case{2, -140.f}, Case{kAbsent, 0.f}}) {
        // With an empty stock the chosen armour still gives its 140, and using it up must not take
        // the count to -1.
        game::profile::set(game::profile::shield(2), 0);
        play(1, c.armour);
        EXPECT_FLOAT_EQ(player->overall_damage, c.damage) << c.armour;
        EXPECT_EQ(game::profile::get(game::profile::shield(2)), 0) << "never below 0";
    }
    play(1, 1);  // -120
    hit(70.f);
    EXPECT_FLOAT_EQ(player->overall_damage, -50.f);
    world.find("Player")->send_message("use_medic_kit");
    // The kit sets the total to 0 instead of subtracting, so here it costs the player the 50
    // points of armour still left.
    EXPECT_FLOAT_EQ(player->overall_damage, 0.f) << "the medic kit takes the rest of the armour";
}

TEST_F(PlayerHealth, small_hits_inside_the_recovery_window_are_ignored_and_heavy_ones_restart_it) {
    struct Case {
        int level;
        float second;
        float gap;
        float damage;
    };
    // Each expected total is the first hit of 5 plus the second if it counts. The waits round up
    // to whole frames: 0.25 s is 16 frames, or 0.27 s, still inside level 20's window, and 0.35 s
    // is 22 frames, or 0.37 s, outside it.
    const Case cases[] = {
        {1, 5.f, 0.1f, 5.f},    // window 1.15 s: the second is ignored
        {1, 15.f, 0.1f, 20.f},  // heavy: counts
        {1, 11.9f, 0.1f, 5.f},  // just under heavy
        {20, 5.f, 0.25f, 5.f},  // window 0.3 s in level 20
        {20, 5.f, 0.35f, 10.f},
    };
    for (const auto& c : cases) {
        play(c.level);
        hit(5.f);
        wait(c.gap);
        hit(c.second);
        EXPECT_FLOAT_EQ(player->overall_damage, c.damage) << c.level << " " << c.second << " " << c.gap;
    }
    play(1);
    hit(5.f);
    wait(0.1f);
    hit(15.f);
    wait(1.0f);
    // About 1.02 s after the heavy hit, so it is ignored and the total stays at 5 + 15 = 20. The
    // last hit comes about 1.23 s after the heavy one and counts, which also shows that an ignored
    // hit does not prolong the window.
    hit(5.f);
    EXPECT_FLOAT_EQ(player->overall_damage, 20.f) << "the window starts again from the heavy hit";
    wait(0.2f);
    hit(5.f);
    EXPECT_FLOAT_EQ(player->overall_damage, 25.f);
}

TEST_F(PlayerHealth, the_recovery_window_shrinks_with_the_level) {
    // The window is 1.2 s less 0.05 s per level and never under 0.3 s: level 10 gives 1.2 - 0.5 =
    // 0.7, and level 18 is the first to reach the floor.
    const std::pair<int, float> cases[] = {{0, 1.2f}, {1, 1.15f}, {10, 0.7f}, {18, 0.3f}, {30, 0.3f}};
    for (auto [level, window] : cases)
        EXPECT_NEAR(player_damage_controller::healed_time_for_level(level), window, 1e-5f) << level;
}

TEST_F(PlayerHealth, the_overlay_shows_on_a_hit_fades_and_hides_when_the_window_ends) {
    play(1);
    auto* overlay = any("Overlay");
    auto* image = overlay->get_component<engine::Image>();
    // The scene leaves the overlay active; the controller hides it on starting.
    EXPECT_FALSE(overlay->active_self());
    hit(5.f);
    EXPECT_TRUE(overlay->active_self());
    step(10);
    // Alpha loses a twentieth per frame, which leaves about 0.6 after ten.
    EXPECT_NEAR(image->color.a, std::pow(0.95f, 10.f), 0.02f);
    wait(1.2f);
    EXPECT_FALSE(overlay->active_self());
    // The faded alpha is put back to 1 on hiding, so the next hit starts from the full colour.
    EXPECT_EQ(image->color, engine::vec4(0.8f, 0.1f, 0.1f, 1.f));
    hit(5.f);
    world.set_time_scale(0.f);
    step();
    EXPECT_FLOAT_EQ(image->color.a, 0.f) << "gone while the game is stopped";
}

TEST_F(PlayerHealth, an_integer_hit_counts_as_the_same_float) {
    play(1);
    // The literal is an int on purpose: the handler takes a float, and the message has to convert
    // it.
    world.find("Player")->send_message("make_damage", 7);
    EXPECT_FLOAT_EQ(player->overall_damage, 7.f);
}

TEST_F(PlayerHealth, the_first_hit_on_an_enemy_alerts_every_soldier_once) {
    play(1);
    player->alarm_enemies();
    // The second call must add nothing: two soldiers give two messages, not four.
    player->alarm_enemies();
    auto alerts = log.messages("start_shooting");
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].fields["to"], "s1");
    EXPECT_EQ(alerts[1].fields["to"], "s2");
}

TEST_F(PlayerHealth, a_close_range_kill_always_kills) {
    game_test::add_template("ragdoll", R"({"name": "ragdoll"})");
    load(R"({"objects": [
      {"name": "hud", "tag": "ingamegui"}, {"name": "Scratches", "active": false}, {"name": "Panel"},
      {"name": "Env", "tag": "env", "components": [{"type": "array_start_pos", "player_start_pos": "Env/Post"}],
       "children": [{"name": "Post", "position": [3, 4, 5]}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "player_damage_controller",
        "scraths": "Scratches", "ingame_panel": "Panel", "ragdol_player": "ragdoll"}]}]})");
    step();
    player = world.find("Player")->get_component<player_damage_controller>();
    // A small hit would now be ignored, so the kill has to get past the window.
    player->make_damage(5.f);  // a recovery window is running
    world.find("Player")->send_message("kill_the_player");
    EXPECT_TRUE(any("Scratches")->active_self());
    EXPECT_FALSE(any("Panel")->active_self());
    wait(0.3f);
    ASSERT_EQ(log.spawns("ragdoll").size(), 1u);
    // The ragdoll appears at the level's player_start_pos, the Post object, not where the player
    // stands.
    EXPECT_EQ(game_test::spawn_position(log.spawns("ragdoll")[0]), engine::vec3(3, 4, 5));
    // Death is delayed: the scratches show at once, the ragdoll follows within 0.3 s, and the
    // player counts as dead only later, within the next 1.2 s.
    EXPECT_FALSE(player->is_player_dead);
    wait(1.2f);
    EXPECT_TRUE(player->is_player_dead);
}

}  // namespace
