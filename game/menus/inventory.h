#pragma once
// One upgrade row (one weapon, one stat): a fill bar of the level reached and
// a button that buys the next level at the price shown.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

class inventory : public engine::Component {
public:
    std::string inventory_name;
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    std::vector<int> upgrade_prices;  // entry i: the price of reaching level i
    engine::Ref<engine::Text> upgrade_price_text;
    engine::Ref<engine::GameObject> upgrade_btn;
    engine::Ref<engine::GameObject> not_enough_coinobj;
    engine::Ref<engine::Image> bar_image;
    std::string weapon_name;
    int next_invent_no = 0;

    void awake() override;
    void on_enable() override { fill_bar(); }

    void upgrade_pressed();
    void fill_bar();
    // The price and the button without the bar.
    void activate_blips();

private:
    int level() const;
    void show_next_price(int v);
};

}  // namespace game
