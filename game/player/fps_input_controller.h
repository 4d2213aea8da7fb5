#pragma once
// The bridge from the HUD's fire and zoom controls to the weapon holder.
#include "engine/core/object.h"

namespace game {

class GunHanddle;

class FPSInputController : public engine::Component {
public:
    engine::Ref<GunHanddle> gunHanddle;

    void awake() override;
    void shoot_pressed();
    void zoom_pressed();
};

}  // namespace game
