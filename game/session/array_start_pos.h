#pragma once
// The level environment: carried by every level layout template. The spawned
// copy is found through the tag "env".
#include <vector>

#include "engine/core/object.h"

namespace game {

enum class env_kind { env1 = 0, env2 = 1, env3 = 2, env4 = 3 };

class array_start_pos : public engine::Component {
public:
    env_kind env = env_kind::env1;  // which terrain variant of the scene to show
    bool _is_Tut_Level = false;
    engine::Ref<engine::GameObject> tut_Enemy_Pos;
    std::vector<engine::Ref<engine::GameObject>> array_enemy_pos;  // soldier spawn points, in order
    std::vector<int> level_elements;  // starting enemies, indices into the set-up's enemy templates
    engine::Ref<engine::GameObject> player_start_pos;
    engine::vec3 rot_x_limits{-360.f, 360.f, 0.f};  // look limits and starting turn
    bool should_not_fog = false;
    engine::vec2 speed_of_bird{3.5f, 5.f};
    float speed_of_chasing = 4.f;

    // Puts the player on the level's post as soon as the layout exists.
    void awake() override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::env_kind> {
    static constexpr const char* const kNames[] = {"env1", "env2", "env3", "env4"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};
