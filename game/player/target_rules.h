#pragma once
// What a shot or a bullet counts as a soldier or an enemy: soldiers are found by
// their root's tag too, since a hit lands on one of their body parts.
#include "engine/core/object.h"
#include "game/shared/names.h"

namespace game {

inline bool is_soldier(const engine::GameObject& obj) {
    return obj.compare_tag(tags::enemy_soldier) || obj.transform().root().compare_tag(tags::enemy_soldier);
}

// A bird of prey is not counted among the enemies a level must clear, but a shot
// that strikes it brings it down.
inline bool is_bird(const engine::GameObject& obj) { return obj.compare_tag(tags::bird); }

inline bool is_enemy(const engine::GameObject& obj) {
    return obj.compare_tag(tags::Enemy) || is_soldier(obj) || is_bird(obj);
}

}  // namespace game
