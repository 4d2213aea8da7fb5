#pragma once
// One offer of the store: how many items it gives and its price in coins.
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class purchase_meta : public engine::Component {
public:
    engine::Ref<engine::Text> text_label;
    int number_of_items = 1;
    int price = 0;

    void start() override;
};

}  // namespace game
