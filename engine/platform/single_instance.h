#pragma once
// One instance of a component kind per run: the remembered live one, else the
// only one in the loaded scenes, else a new persistent object made for it.
// Duplicates placed in scenes are an error; all of them are destroyed.
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {
namespace detail {

template <class T>
Ref<T>& remembered_instance() {
    static Ref<T> instance;
    return instance;
}

// Logs the duplicate error once and destroys the objects of every one found.
void drop_duplicate_instances(std::string_view kind_name, const std::vector<Component*>& found);
// A new object named `kind_name` that survives scene changes.
GameObject* create_persistent_object(std::string_view kind_name);

}  // namespace detail

// The one T, found or created; its object is named `kind_name`. Null only when
// no World exists.
template <class T>
T* single_instance(std::string_view kind_name) {
    Ref<T>& remembered = detail::remembered_instance<T>();
    if (T* live = remembered.get()) return live;
    if (!World::exists()) {
        log_error("single_instance: no World for " + std::string(kind_name));
        return nullptr;
    }
    std::vector<T*> found = World::current().find_objects_of_type<T>();
    if (found.size() == 1) {
        remembered = found.front();
        found.front()->game_object().set_name(std::string(kind_name));
        return found.front();
    }
    if (found.size() > 1) detail::drop_duplicate_instances(kind_name, std::vector<Component*>(found.begin(), found.end()));
    T* created = detail::create_persistent_object(kind_name)->template add_component<T>();
    remembered = created;
    return created;
}

// Replaces the remembered instance (null forgets it).
template <class T>
void set_single_instance(T* instance) {
    detail::remembered_instance<T>() = instance;
}

}  // namespace engine
