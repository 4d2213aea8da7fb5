/*
 * Holds one list of message names and one set of tag constants, which senders and finders use in
 * place of string literals. The message list is a macro that takes another macro, so each name is
 * written once and expanded into a constant in game::msg. The tags are plain string views in
 * game::tags. tut_manager shows both at work: it finds soldiers by tags::enemy_soldier and sends
 * each marker msg::get_enemy_obj. The receiving side does not use these constants where it
 * registers handlers, but repeats the name as a string, so the two spellings have to be kept equal
 * by hand.
 */
#pragma once
// The names the rooms reach each other by: the messages one object sends another,
// and the tags objects are found by. The strings are those of the content and the
// saved scenes, spelled as they are; code names them here once, so a misspelt
// name does not compile, and tests/shared/names_test.cpp checks that every message
// here has a receiver.
#include <string_view>

#include "engine/core/message.h"

// X(name) for every message sent by name between the game's objects.
#define VARNOK_GAME_MESSAGES(X) \
    X(Active) \
    X(alarm_enemies) \
    X(bombard_enemies) \
    X(buy_remove_ads) \
    X(calculate_variable_values) \
    X(camera_move_tut) \
    X(change_health) \
    X(change_tex) \
    X(Check_For_Release) \
    X(check_more_inst_images) \
    X(coins_increased) \
    X(custom_start) \
    X(damage_is) \
    X(die_with_air_strike) \
    X(die_with_barrel_explosion) \
    X(explode) \
    X(explode_barrel) \
    X(fade_out) \
    X(fight_started) \
    X(game_is_ended) \
    X(get_callback_gameobject) \
    X(get_enemy_obj) \
    X(golden_shot_stop_navmesh_agent) \
    X(health_changes) \
    X(Hide_Banner) \
    X(hide_gun) \
    X(kill_the_player) \
    X(LaunchWeapon) \
    X(make_damage) \
    X(my_spawn_id) \
    X(off_Move_Tut) \
    X(paused_btn_pressed) \
    X(play_attack) \
    X(play_barrel_explode) \
    X(play_click_sound) \
    X(play_dont_waste_bulet) \
    X(play_enemy_die) \
    X(play_fire_sound) \
    X(play_golden_shot) \
    X(play_head_shot) \
    X(play_hit_sound) \
    X(play_kill_them_all) \
    X(play_moving_sound) \
    X(play_player_killed_sound) \
    X(play_request_air_strike) \
    X(play_request_air_support) \
    X(play_shot_echo) \
    X(play_take_cover) \
    X(play_wave_sound) \
    X(play_you_spotted) \
    X(player_dead) \
    X(prev_panel_rec) \
    X(Push_Ad_Data) \
    X(push_level_complete_data) \
    X(refresh_language) \
    X(refresh_values) \
    X(resume_pressed) \
    X(reward_video_add_coins) \
    X(rocket_hit) \
    X(Rocket_Vocals) \
    X(set_bullet_active) \
    X(set_final_gb) \
    X(set_final_target) \
    X(set_prev_panel) \
    X(set_weapon_number) \
    X(SetTerm) \
    X(share_add_coins) \
    X(shoot_btn_complte) \
    X(show_explosion) \
    X(show_hit_direction) \
    X(show_hit_marker) \
    X(show_subtitle) \
    X(show_total_coins) \
    X(show_val) \
    X(start_backing) \
    X(start_firing) \
    X(start_killing_player) \
    X(start_loading) \
    X(start_moving) \
    X(start_shooting) \
    X(start_the_effect) \
    X(switch_Weapo_TUT) \
    X(switch_Weapon_Cmplt) \
    X(SwitchGun) \
    X(text_no) \
    X(texture_is) \
    X(update_rocket_count_left) \
    X(update_soldier_killed) \
    X(use_medic_kit)

namespace game::msg {

// The # operator turns the identifier into its own text, so X(shoot_btn_complte) defines a Message
// named shoot_btn_complte holding "shoot_btn_complte". That is the spelling the tutorial registers
// its handler under; changing it here alone would part sender from receiver. Being inline, each
// constant is a single object shared by every source file that includes this header. The helper
// macro is dropped after use, while VARNOK_GAME_MESSAGES stays defined and can be expanded again
// with another X.
#define VARNOK_GAME_MESSAGE(name) inline const engine::Message name{#name};
VARNOK_GAME_MESSAGES(VARNOK_GAME_MESSAGE)
#undef VARNOK_GAME_MESSAGE

}  // namespace game::msg

namespace game::tags {

// Unlike the messages, a tag's constant and its string are written separately, so the compiler
// does not notice when the two differ. Capitals are part of the string: "Enemy" and
// "enemy_soldier" follow different styles and both must stay as they are.
inline constexpr std::string_view ads_obj = "ads_obj";
inline constexpr std::string_view bird = "bird";
inline constexpr std::string_view bird_moving_container = "bird_moving_container";
inline constexpr std::string_view blocker = "blocker";
inline constexpr std::string_view building_blocker = "building_blocker";
inline constexpr std::string_view Bullet = "Bullet";
inline constexpr std::string_view custom_banner_timer = "custom_banner_timer";
inline constexpr std::string_view dead_soldier = "dead_soldier";
inline constexpr std::string_view dest_pos = "dest_pos";
inline constexpr std::string_view dest_wand = "dest_wand";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view enemy_effect_controller = "enemy_effect_controller";
// Marks the root object of a soldier: the tutorial compares it with the root of whatever its
// aiming ray hits, and tut_manager makes one marker for each object that carries it.
inline constexpr std::string_view enemy_soldier = "enemy_soldier";
inline constexpr std::string_view enemy_spawner = "enemy_spawner";
inline constexpr std::string_view env = "env";
inline constexpr std::string_view explosion_barrel = "explosion_barrel";
inline constexpr std::string_view head = "head";
inline constexpr std::string_view ingamegui = "ingamegui";
inline constexpr std::string_view interactive_sound = "interactive_sound";
inline constexpr std::string_view kill_cam_hidden = "kill_cam_hidden";
inline constexpr std::string_view MainCamera = "MainCamera";
inline constexpr std::string_view music = "music";
inline constexpr std::string_view Particle = "Particle";
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view rocket_damage_controller = "rocket_damage_controller";
inline constexpr std::string_view store = "store";
inline constexpr std::string_view store_item_controller = "store_item_controller";
// This constant and the next share their names with classes in namespace game; the separate tags
// namespace keeps them from clashing, so they need the tags:: prefix.
inline constexpr std::string_view tut_manager = "tut_manager";
inline constexpr std::string_view tutorial = "tutorial";
inline constexpr std::string_view wall = "wall";
inline constexpr std::string_view zoom_panel = "zoom_panel";

}  // namespace game::tags
