#pragma once
// The main menu: one scene of panels (main, level selection, weapon
// selection, settings, languages, rate and exit prompts, store entry points).
#include <string>

#include "engine/core/object.h"

namespace game {

class main_menu_1 : public engine::Component {
public:
    // The mission on show; nothing in the game changes it.
    static int mission_no;
    static int levels_in_mission;

    engine::Ref<engine::GameObject> main_menu_panel, level_selection_panel, Weapon_Selection, setting_menu_panel,
        languages_panel, rate_us_panel, want_to_rate, nec_panel, store, store_panel, store_button, header_panel, env_obj;
    engine::Ref<engine::GameObject> ads_obj;

    bool isMusicMute = false;
    bool isSoundMute = false;
    int level_no = 0;
    int levels_unlocked = 1;
    bool once = false;

    void awake() override;
    void start() override;

    void play_btn_presssed();
    void level_btn_pressed(int level_no_pressed);
    void back_of_level_selection_pressed();
    void setting_btn_pressed();
    void back_of_setting_pressed();
    // The pressed button is named by its scene path.
    void music_clicked(std::string button_clicked);
    void sound_clicked(std::string sound_btnClicked);
    void language_change();
    void language_selection_panel(int lang_id);
    void language_has_been_changed();
    void exit();
    void exit_rate();
    void yes_or_no(int answer);
    void show_pop_up();
    void back_of_rate_pressed();
    void rate_us_btn_pressed();
    void more_game_pressed();
    void open_more_games1();
    void open_more_games_1();
    void privacy_btn();
    void fb_link();
    void share_game();
    void close_main_menu_pressed();
    // The phone's back key on the menu: with a rate prompt up it leaves, else it is EXIT (exit_rate).
    void back_key();
    void open_nec_panel();
    void open_store_panel();
    void store_button_pressed();
    void store_panel_back();
    void remove_ads();
    void Show_Banner();
    void Hide_Banner();
    void show_ad_without_date_checker(std::string ad_is);
    void show_ad_with_date_checker(std::string ad_is);

private:
    // Toggles one mute setting and tells the pressed button to swap its picture.
    void toggle_mute(bool& mute, bool& shared_mute, const std::string& key, const std::string& button,
                     const char* swap_message);
    void quit();
    int last_language_ = -1;
};

}  // namespace game
