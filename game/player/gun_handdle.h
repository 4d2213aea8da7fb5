#pragma once
// The weapon holder on the player: chooses the active gun and forwards the
// fire, zoom and reload requests of the on-screen controls to it.
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace game {

class Gun;

class GunHanddle : public engine::Component {
public:
    engine::Ref<engine::Camera> FPScamera;
    std::vector<engine::Ref<Gun>> Guns;  // 0 = the rocket launcher
    int GunIndex = 0;
    engine::Ref<Gun> CurrentGun;
    int temp = 0;  // the chosen weapon's index as last read

    void start() override;

    void Shoot();
    void Zoom();
    void Reload();
    void HoldBreath(int noiseMult);
    // Toggles between the rocket launcher and the chosen weapon (the HUD's button).
    void SwitchGun();
    void SwitchGun(int index);
    void hide_gun();

private:
    // The chosen weapon's slot, among the rifles this holder carries.
    int chosen_weapon();
};

}  // namespace game
