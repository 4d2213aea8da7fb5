#pragma once
// Lets a button open or close a panel that has no controller of its own
// (notices such as "not enough coins").
#include "engine/core/object.h"

namespace game {

class panel_toggle : public engine::Component {
public:
    void open_panel() { game_object().set_active(true); }
    void close_panel() { game_object().set_active(false); }
};

}  // namespace game
