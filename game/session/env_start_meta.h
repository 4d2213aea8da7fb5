#pragma once
// Chooses the level's sky, ambient light and fog when the gameplay scene starts.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Light;
}

namespace game {

enum class start_effects { random = 0, random_after = 1, public_seq = 2, seq = 3 };
enum class fog_use { use_fog = 0, no_fog = 1 };

class env_start_meta : public engine::Component {
public:
    std::vector<std::string> skyboxes;  // sky names; "" keeps the scene's sky
    std::vector<engine::vec4> ambient_color;
    std::vector<engine::vec4> fog_color;
    std::vector<int> public_seq_array;  // sky index per level; -1 = random (public_seq)
    std::vector<int> seq_array;
    int random_after_no = 0;
    start_effects start_effects_type = start_effects::random;
    float fog_intial_value = 0.003f;
    float fog_final_value = 0.005f;
    fog_use fog_value = fog_use::use_fog;
    engine::Ref<engine::Light> dir_light;

    void start() override;
    // A random fog density between the two bounds (when fog is in use).
    void fog_settings();

private:
    void apply_sky(int k);
};

}  // namespace game

template <>
struct engine::EnumNames<game::start_effects> {
    static constexpr const char* const kNames[] = {"random", "random_after", "public_seq", "seq"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

template <>
struct engine::EnumNames<game::fog_use> {
    static constexpr const char* const kNames[] = {"use_fog", "no_fog"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};
