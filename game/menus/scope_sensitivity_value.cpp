/*
 * Supplies the rule by which the shared settings_slider handles the zoomed look speed, and passes
 * the shown position on to play::scope_sensitivity.
 */
#include "game/menus/scope_sensitivity_value.h"

#include "game/shared/play_state.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
// Doubling turns the position back into the stored scale: 0.7 gives 1.4.
void apply_scope_sensitivity(float shown) { play::scope_sensitivity = 2.f * shown; }
constexpr slider_rule kScopeRule{profile::scope_sen_value.name, 1.0f, 0.5f, 2.0f, 0.1f, 2.0f, &apply_scope_sensitivity};
}  // namespace

const slider_rule& scope_sensitivity_value::rule() const { return kScopeRule; }

VARNOK_REGISTER(scope_sensitivity_value) { describe_settings_slider(reg); }

}  // namespace game
