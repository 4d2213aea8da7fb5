#pragma once
// Holds the rule that turns a shot into the golden bullet: exactly one live
// soldier is left. One per run, reached through Instance().
#include <string>

#include "engine/core/object.h"

namespace game {

class bullet_manager : public engine::Component {
public:
    std::string enemy_tag = "enemy_soldier";

    // The single bullet_manager: the one in the scene, or a fresh persistent one.
    static bullet_manager* Instance();

    bool should_golden_bullet() const;
};

}  // namespace game
