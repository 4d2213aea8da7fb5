/*
 * Turns an unchecked wandering-point draw into a held point, or asks the allocator for another.
 */
#include "game/enemies/positions/second_kind_soldier.h"

#include "game/enemies/positions/position_distributor.h"

namespace game {

bool SecondKindSoldier::claim_wandering_point(position_distributor& allocator, int index) {
    if (!allocator.wand_is_free(index)) {
        // This can call next_pos_is before it returns, so after false the caller must not go on
        // with index.
        allocator.get_random_pos_2(*this, -1);
        return false;
    }
    allocator.hold_wand(index);
    mover_pos_number = index;
    return true;
}

}  // namespace game
