#pragma once
// A small display of one profile value (coins, stars, medic kits, air strikes),
// refreshed whenever a purchase or a level changes what it shows.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

enum class value_type { coins, stars, medic, airstrike };

class show_values : public engine::Component {
public:
    value_type type = value_type::coins;
    engine::Ref<engine::Text> text;

    int coins_count = 0;
    int medic = 0;
    int airstrike = 0;
    int total_str = 0;  // stars are not earned in this game: always 0
    int levels_count = 0;

    void awake() override;
    void on_enable() override;
    void show();
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::value_type> {
    static constexpr const char* const kNames[] = {"coins", "stars", "medic", "airstrike"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};
}  // namespace engine
