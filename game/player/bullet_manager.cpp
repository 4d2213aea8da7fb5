/*
 * Decides whether a shot becomes the golden bullet by counting the objects with enemy_tag: exactly
 * one gives true, none or several give false.
 */
#include "game/player/bullet_manager.h"

#include "engine/core/world.h"
#include "engine/platform/single_instance.h"

namespace game {

bullet_manager* bullet_manager::Instance() { return engine::single_instance<bullet_manager>("bullet_manager"); }

bool bullet_manager::should_golden_bullet() const {
    auto& w = engine::world();
    if (!w.find_with_tag(enemy_tag)) return false;
    return w.count_with_tag(enemy_tag) == 1;
}

VARNOK_REGISTER(bullet_manager) { reg.field("enemy_tag", &bullet_manager::enemy_tag); }

}  // namespace game
