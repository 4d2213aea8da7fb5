/*
 * Exposes the point list to scene data and looks a point set up through the object carrying its
 * tag.
 */
#include "game/enemies/class_of_trans.h"

#include "engine/core/world.h"

namespace game {

VARNOK_REGISTER(class_of_trans) { reg.field("trasn", &class_of_trans::trasn); }

class_of_trans* point_set_tagged(std::string_view tag) {
    auto* holder = engine::find_with_tag(tag);
    return holder ? holder->get_component<class_of_trans>() : nullptr;
}

}  // namespace game
