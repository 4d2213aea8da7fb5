/*
 * Supplies the settings slider with the music rule, which names the profile key to use and has
 * apply_music copy the shown value into GameManager1::music_volume.
 */
#include "game/menus/music_value.h"

#include "engine/ui/slider.h"
#include "game/session/game_manager1.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
void apply_music(float shown) { GameManager1::music_volume = shown; }
constexpr slider_rule kMusicRule{profile::music_value.name, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f, &apply_music};
}  // namespace

const slider_rule& music_value::rule() const { return kMusicRule; }

VARNOK_REGISTER(music_value) { describe_settings_slider(reg); }

}  // namespace game
