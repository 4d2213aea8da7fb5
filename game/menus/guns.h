#pragma once
// A weapon card's lock display: the locked view (price and buy button, which
// also covers the way into a level) or the owned view.
#include <string>

#include "engine/core/object.h"

namespace game {

class guns : public engine::Component {
public:
    int this_weapon_no = 1;
    engine::Ref<engine::GameObject> locked_obj, unlocked_obj;
    std::string weapon_string;

    void awake() override;
    void on_enable() override;
};

}  // namespace game
