#pragma once
// The gameplay HUD controller: the play mode every fighting component consults,
// health, kills, item and rocket counts, the pause panel and the buttons that
// leave the level, and at the end of the level the coins, the profile updates
// and the success or fail panel with its rewards and the rate prompt.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/shared/play_state.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class InGameGUI : public engine::Component {
public:
    // Set only here: the starter asks through wait_for_start() and begin_play().
    PlayMode Mode = PlayMode::playing;

    // ---- state ----
    bool is_game_ended = false;
    bool game_status = false;  // true = won
    int soldier_killed = 0;
    int infantry_units_killed = 0;  // humvees destroyed
    int heli_destroyed = 0;
    int total_coins = 0;
    int player_health = 100;
    int level_no = 0;
    engine::Ref<engine::GameObject> player;
    int total_air_strikes = 0, total_medic_packs = 0, total_shields = 0;
    engine::Ref<engine::GameObject> store_controller;  // the item controller's object
    int last_saved_missile_count = 0;
    engine::Ref<engine::GameObject> ads_obj;
    // The level's rocket allowance, saved missiles included; set here at start.
    int total_level_rockets = 0;
    // The rocket count the HUD shows as left; set here by update_rocket_count_left.
    int rocket_remaining = 0;
    bool should_show_crosshair = false, red_cross_hair = false;
    bool can_fire = false;
    int weapon_number_is = 0;

    // ---- editor ----
    engine::Ref<engine::GameObject> ingame_penel, pause_panel, level_success_panel, level_fail_panel, rate_us_panel,
        want_to_rate, scrath_panel, doubled_panel, share_added_coins, store_panel, nec_panel, loading_obj, Tutorial,
        rocket_launcher_obj;
    engine::Ref<engine::Text> double_coins_text, air_strike_count, medi_kit_count, health_value_count,
        enemies_killed_count, game_end_total_coins, game_end_total_headshots;
    // The kill count of each result panel.
    std::vector<engine::Ref<engine::Text>> game_end_enimies_killed_count;
    engine::Ref<engine::Image> health_img;
    engine::Ref<engine::GameObject> out_of_rockets, rocket_count_left, but;
    std::string gunner_sprite, rocket_sprite;

    void awake() override;
    void start() override;

    // ---- buttons ----
    void paused_btn_pressed();
    void resume_pressed();
    void restart_btn_pressed();
    void home_btn_pressed();
    void next_button_pressed();
    void buy_button_pressed();
    void air_strike_pressed();
    void medi_kit_pressed();
    void switch_gun();
    void rate_us_pressed();
    void yes_or_no(int answer);
    void reward_video_add_coins();
    void share_game();
    void simple_share();
    void share_add_coins();
    void ok_pressed_doubled();
    void ok_pressed_share_added_coins();
    void open_more_games();
    void open_more_games_1();
    void fb_link();
    void remove_ads();
    void open_nec_panel();
    void Show_Banner();
    void Hide_Banner();
    void show_ad_without_date_checker(std::string ad_is);
    void show_ad_with_date_checker(std::string ad_is);
    void start_play();
    // The phone's back key in a level: the pause button while playing, resume while
    // paused; before the start and after the end the panels' own buttons lead on.
    void back_key();
    // Behind the start panel: nothing fights until begin_play().
    void wait_for_start();
    void begin_play();
    void refresh_values();
    void check_for_rockets();
    // Routine: lets the gun fire 0.3 s of game time later.
    engine::Routine permit_to_fire();

    // ---- reports from the rest of the game ----
    void game_is_ended(bool result);
    void health_changes(int damage);
    void update_rocket_count_left(int rockets);
    void set_weapon_number(int number);
    void set_items_gui_values(int air_strikes, int medic_packs, int shields);
    void update_soldier_killed();

    void calculate_scores();
    void make_game_end_mode();
    void oprn_rate_check();
    void check_is_heyzap_avail();
    // Coins credited by a purchase during the level: the coin text is written again.
    void coins_increased() { show_coins(); }

private:
    void send_to_ads(std::string_view message, const engine::Value& value = {});
    void click_sound();
    // Shows the loading screen and hands it the message; without one, loads directly.
    void leave_level(std::string_view message, const std::string& scene);
    void open_store_from(engine::GameObject* previous);
    void show_coins();
};

}  // namespace game
