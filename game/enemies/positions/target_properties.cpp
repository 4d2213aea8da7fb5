/*
 * Exposes a firing point's cover settings by name; both flags stay false unless they are set.
 */
#include "game/enemies/positions/target_properties.h"

namespace game {

VARNOK_REGISTER(target_properties) {
    reg.field("is_pillar", &target_properties::is_pillar)
        .field("is_blocker", &target_properties::is_blocker)
        .field("pillar_new_destination", &target_properties::pillar_new_destination);
}

}  // namespace game
