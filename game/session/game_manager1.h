#pragma once
// Audio flags and the menu hand-over flag, read by sounds and menus everywhere.
#include "engine/core/object.h"

namespace game {

class GameManager1 : public engine::Component {
public:
    static float sound_volume;
    static float music_volume;
    static bool isMusicMute;
    static bool isSoundMute;
    // The main menu opens on level selection when it next loads.
    static bool make_weapon_selection;

    void awake() override;
};

}  // namespace game
