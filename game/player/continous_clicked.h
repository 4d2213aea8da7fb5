#pragma once
// The hold-to-fire button: asks the player's input bridge for a shot in every
// frame the button on its object is held; the gun's own limits decide which fire.
#include "engine/core/object.h"

namespace game {

class FPSInputController;

class continous_clicked : public engine::Component {
public:
    engine::Ref<FPSInputController> input_controller_script;

    void start() override;
    void update() override;

private:
    bool player_found_ = false;
};

}  // namespace game
