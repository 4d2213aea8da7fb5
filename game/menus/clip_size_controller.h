#pragma once
// A display-only clip-size row: one pip per level reached, and the next price.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class clip_size_controller : public engine::Component {
public:
    int weapon_number = 1;
    int initial_value = 1;
    int final_value = 3;
    engine::Ref<engine::Text> upgrade_price_text;
    engine::Ref<engine::GameObject> upgrade_btn;
    std::vector<engine::Ref<engine::GameObject>> blips;  // entry 0 unused
    std::vector<int> upgrade_prices;
    std::string weapon_name;

    void awake() override;
    void on_enable() override;
};

}  // namespace game
