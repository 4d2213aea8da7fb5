#pragma once
// The store panel: tabs of medic kits, air strikes and armour bought with
// coins, in the main menu and inside a level (where it freezes the world).
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

class store_selection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> btn_active;
    std::vector<engine::Ref<engine::GameObject>> panels;
    engine::Ref<engine::GameObject> nec_panel;
    engine::Ref<engine::GameObject> main_menu_panel;

    bool is_game_play = false;
    int total_coins = 0;
    int total_medi_pack = 0;
    int total_air_strike_pack = 0;
    engine::Ref<engine::GameObject> prev_panel;

    void start() override;
    void on_enable() override;

    void btn_item_clicked(int no);
    // The offer is the purchase_meta on the pressed button (named by its path).
    void buy_medic_pack(std::string obj_clicked);
    void buy_air_strike_pack(std::string obj_clicked);
    void buy_armour_pack(std::string obj_clicked);
    void play_btn_pressed();
    void back_pressed();
    void set_prev_panel(engine::Ref<engine::GameObject> panel) { prev_panel = panel; }
    void Show_Banner();
    void Hide_Banner();

private:
    enum class Item { medic, air_strike, armour };
    void buy(Item item, const std::string& obj_clicked);
    void refresh_counts();
    // Back to prev_panel; in a level the world runs again and the banner goes.
    void leave();
    // False (and the coin-pack panel opens) when the coins do not reach the price.
    bool pay(int price);
};

}  // namespace game
