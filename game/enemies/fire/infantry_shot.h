#pragma once
// One shot of an infantry soldier: a projectile from the muzzle toward the
// camera with a small miss, exactly at the aim point on every fifth shot.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class enemy_bullet_mover;

// Counts the shot in `bullet_count`; returns the projectile, or null without a
// template or muzzle.
enemy_bullet_mover* infantry_shot(const engine::TemplateRef& prefab, const engine::GameObject* muzzle,
                                  const engine::vec3& camera_position, int& bullet_count,
                                  const engine::vec3& aim_point);

}  // namespace game
