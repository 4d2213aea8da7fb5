#pragma once
// The look-sensitivity slider: stores twice its position, within [0.1, 2].
#include "game/menus/settings_slider.h"

namespace game {

class sensitivity_value : public settings_slider {
protected:
    const slider_rule& rule() const override;
};

}  // namespace game
