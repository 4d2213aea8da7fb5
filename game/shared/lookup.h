#pragma once
// Reaching a peer's component through its tag: the object carrying `tag` in the
// current world, then its first component of type T.
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

// The first component of type T on the object tagged `tag`, or null.
template <class T>
T* tagged_component(std::string_view tag) {
    auto* o = engine::World::current().find_with_tag(tag);
    return o ? o->get_component<T>() : nullptr;
}

}  // namespace game
