#pragma once
// The guided first play of level 1. Its class-level flags are read across the
// game; its hint steps live on the tutorial object of the gameplay scene.
#include "engine/core/object.h"

namespace game {

class tutorial : public engine::Component {
public:
    // The tutorial is running: no wave soldiers, helicopter marker, hints.
    static bool is_tut_running;
    // Enemies hold their fire until the weapon-switch step is done.
    static bool tut_heli;
};

}  // namespace game
