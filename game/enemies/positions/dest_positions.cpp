/*
 * Gives alerted soldiers a free firing point and tracks which ones are held. start makes one
 * cleared flag per point, so it has to run before the first request.
 */
#include "game/enemies/positions/dest_positions.h"

#include "engine/core/log.h"
#include "game/enemies/positions/first_kind_soldier.h"
#include "game/enemies/positions/point_holds.h"

namespace game {

void dest_positions::start() { pos_free_lock_fired.assign(dest_pos.size(), false); }

void dest_positions::get_random_position_for_firing(FirstKindSoldier& movement_script, int recieve) {
    const int i = move_to_new_point(pos_free_lock_fired, recieve);
    // The soldier is not called back here, and the point in recieve stays held for it.
    if (i < 0) {
        engine::log("dest_positions: every firing point is held, '" + movement_script.name() + "' keeps its point");
        return;
    }
    counter_fired = i;
    movement_script.set_next_firing_pos_for_firing(dest_pos[static_cast<std::size_t>(i)], i);
}

VARNOK_REGISTER(dest_positions) { reg.field("dest_pos", &dest_positions::dest_pos); }

}  // namespace game
