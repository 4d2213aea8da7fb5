/*
 * Out-of-line helpers for the single_instance template, which checks that a World exists before
 * calling either.
 */
#include "engine/platform/single_instance.h"

#include <string>

namespace engine::detail {

void drop_duplicate_instances(std::string_view kind_name, const std::vector<Component*>& found) {
    log_error("You have more than one " + std::string(kind_name) + " in the scene. You only need 1, it's a singleton!");
    // The argument is the owning game object, so more than the duplicate component is destroyed.
    for (Component* c : found) destroy(&c->game_object());
}

GameObject* create_persistent_object(std::string_view kind_name) {
    World& w = World::current();
    GameObject* o = w.create_object(std::string(kind_name));
    w.dont_destroy_on_load(o);
    return o;
}

}  // namespace engine::detail
