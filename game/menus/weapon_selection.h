#pragma once
// The weapon selection panel: one weapon on show at a time, cycled with the
// arrows, bought with coins; the one on show when leaving is handed to the
// level through game_data.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

class weapon_selection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> guns;  // by weapon number; entry 0 unused
    int total_weapons = 3;
    int current_weapon = 0;
    engine::Ref<engine::GameObject> not_enough_coinobj;
    engine::Ref<engine::GameObject> level_sel_panel, store_panel, loading_panel;
    int rpg_indexer = 5;
    // Owned on a new profile besides rpg_indexer, so a first game can start
    // with the weapon first on show. 0 = none.
    int starter_weapon = 1;

    void awake() override;
    void on_enable() override;

    // With a weapon number, or -1 for the next arrow.
    void next_weapon_btn_click(int wep_no);
    void prev_weapon_btn_click();
    // The price is the text of the widget at this path.
    void buy_weapon(std::string coins_req);
    void next_pressed();
    void back_pressed();
    void play_btn_pressed();
    void rate_us_pressed();
    void show_total_coins();
    void set_game_data_values();

private:
    void show_chosen_weapon();
    void show_weapon(int number, bool shown);
};

}  // namespace game
