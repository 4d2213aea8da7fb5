/*
 * Registers the point list under the key "trasn" and finds a whole point set by object tag.
 */
#include "game/enemies/positions/class_of_trans.h"

#include "engine/core/world.h"
#include "game/shared/lookup.h"

namespace game {

VARNOK_REGISTER(class_of_trans) { reg.field("trasn", &class_of_trans::trasn); }

class_of_trans* point_set_tagged(std::string_view tag) {
    return tagged_component<class_of_trans>(tag);
}

}  // namespace game
