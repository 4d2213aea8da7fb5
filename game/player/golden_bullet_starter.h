#pragma once
// The golden bullet's launch: the barrel and muzzle flash stay at the launch
// point for a moment while the bullet sets off.
#include "engine/core/object.h"

namespace game {

class golden_bullet_starter : public engine::Component {
public:
    engine::Ref<engine::GameObject> barrel_obj;
    engine::Ref<engine::GameObject> muzzle;
    bool reached = false;

    void on_enable() override;
    void start() override;
};

}  // namespace game
