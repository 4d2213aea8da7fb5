#pragma once
// Holds the spawn-point index a soldier was told.
#include "engine/core/object.h"

namespace game {

class enemy_properties : public engine::Component {
public:
    void my_spawn_id(int id) { my_id = id; }
    int id() const { return my_id; }

private:
    int my_id = -1;
};

}  // namespace game
