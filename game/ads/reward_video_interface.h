#pragma once
// A double-coins or free-coins button: plays a rewarded video and gives its
// reward when the video was watched to the end.
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class reward_video_interface : public engine::Component {
public:
    bool is_double_coins = false;
    bool is_any_panel_to_enable = false;
    bool random_coins_or_not = false;
    int how_much_coins_to_give = 10;
    int random_range_start = 0;
    int random_range_end = 10;  // excluded
    engine::Ref<engine::GameObject> panel_to_enable_for_reward;
    engine::Ref<engine::Text> coins_text;

    void awake() override { show_if_available(); }
    void on_enable() override { show_if_available(); }

    void double_coins_pressed();
    // The video's end: gives the reward when `completed`.
    void CompleteMethod(bool completed, std::string advertiser);
    void panel_close_button();

private:
    void show_if_available();
};

}  // namespace game
