#pragma once
// The scope's look-speed slider: the look speed used while zoomed, kept apart
// from the unzoomed one; stores twice its position, within [0.1, 2].
#include "game/menus/settings_slider.h"

namespace game {

class scope_sensitivity_value : public settings_slider {
protected:
    const slider_rule& rule() const override;
};

}  // namespace game
