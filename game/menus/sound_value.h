#pragma once
// The sound-effects volume slider.
#include "game/menus/settings_slider.h"

namespace game {

class sound_value : public settings_slider {
protected:
    const slider_rule& rule() const override;
};

}  // namespace game
