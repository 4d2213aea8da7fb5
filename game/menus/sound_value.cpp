/*
 * Supplies the rule by which the shared settings_slider handles the sound volume: position and
 * stored value are equal, within [0, 1], and the shown value goes to GameManager1::sound_volume.
 */
#include "game/menus/sound_value.h"

#include "engine/ui/slider.h"
#include "game/session/game_manager1.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
void apply_sound(float shown) { GameManager1::sound_volume = shown; }
constexpr slider_rule kSoundRule{profile::sound_value.name, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f, &apply_sound};
}  // namespace

const slider_rule& sound_value::rule() const { return kSoundRule; }

VARNOK_REGISTER(sound_value) { describe_settings_slider(reg); }

}  // namespace game
