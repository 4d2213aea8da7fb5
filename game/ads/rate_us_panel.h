#pragma once
// The buttons of the rate-us prompt, in the main menu and in a level.
#include "engine/core/object.h"

namespace game {

class rate_us_panel : public engine::Component {
public:
    void rate_us_pressed();
    void rate_us_ingame_pressed();
    void close_ingame_pressed();
    // Closing the main menu's prompt quits the game.
    void close_main_menu_pressed();
};

}  // namespace game
