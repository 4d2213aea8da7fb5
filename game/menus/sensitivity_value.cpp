/*
 * Supplies the rule by which the shared settings_slider handles the unzoomed look speed, and
 * passes the shown position on to play::look_sensitivity.
 */
#include "game/menus/sensitivity_value.h"

#include "engine/ui/slider.h"
#include "game/shared/play_state.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
void apply_look_sensitivity(float shown) { play::look_sensitivity = 2.f * shown; }
// A missing key stores 1.0, shown at 0.5. A position of 0.03 would store 0.06, so the clamp raises
// it to 0.1.
constexpr slider_rule kSensitivityRule{profile::sen_value.name, 1.0f, 0.5f, 2.0f, 0.1f, 2.0f, &apply_look_sensitivity};
}  // namespace

const slider_rule& sensitivity_value::rule() const { return kSensitivityRule; }

VARNOK_REGISTER(sensitivity_value) { describe_settings_slider(reg); }

}  // namespace game
