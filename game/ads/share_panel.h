#pragma once
// The in-level share prompt: a share earns coins (given by the HUD).
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class share_panel : public engine::Component {
public:
    engine::Ref<engine::GameObject> added_coins_panel;

    void share_us_ingame_pressed();
    void share_close_ingame_pressed();
};

}  // namespace game
