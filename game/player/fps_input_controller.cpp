/*
 * Finds the GunHanddle on its own object in awake() and forwards each press to it; without one,
 * presses do nothing.
 */
#include "game/player/fps_input_controller.h"

#include "game/player/gun_handdle.h"

namespace game {

void FPSInputController::awake() { gunHanddle = get_component<GunHanddle>(); }

void FPSInputController::shoot_pressed() {
    if (gunHanddle) gunHanddle->Shoot();
}

void FPSInputController::zoom_pressed() {
    if (gunHanddle) gunHanddle->Zoom();
}

VARNOK_REGISTER(FPSInputController) {
    reg.handler("shoot_pressed", &FPSInputController::shoot_pressed)
        .handler("zoom_pressed", &FPSInputController::zoom_pressed);
}

}  // namespace game
