/*
 * Moves the tagged player to the layout's start point on awake and exposes the layout's settings
 * to level data. The other fields are only carried here; game_starter and env_start_meta read some
 * of them from the spawned copy.
 */
#include "game/session/array_start_pos.h"

#include "engine/core/world.h"
#include "game/shared/names.h"

namespace game {

void array_start_pos::awake() {
    auto* player = engine::find_with_tag(tags::Player);
    // Without a tagged player or a start point, the player stays where the scene put it. Only the
    // position is set, not the rotation.
    if (!player || !player_start_pos) return;
    player->transform().set_position(player_start_pos->transform().position());
}

VARNOK_REGISTER(array_start_pos) {
    reg.field("env", &array_start_pos::env)
        .field("_is_Tut_Level", &array_start_pos::_is_Tut_Level)
        .field("tut_Enemy_Pos", &array_start_pos::tut_Enemy_Pos)
        .field("array_enemy_pos", &array_start_pos::array_enemy_pos)
        .field("level_elements", &array_start_pos::level_elements)
        .field("player_start_pos", &array_start_pos::player_start_pos)
        .field("rot_x_limits", &array_start_pos::rot_x_limits)
        .field("should_not_fog", &array_start_pos::should_not_fog)
        .field("speed_of_bird", &array_start_pos::speed_of_bird)
        .field("speed_of_chasing", &array_start_pos::speed_of_chasing);
}

}  // namespace game
