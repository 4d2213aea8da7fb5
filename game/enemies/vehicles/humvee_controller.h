#pragma once
// A humvee: drives on the navigation mesh to the end point paired with its spawn
// point, stops a random distance short of it and switches its weapon on.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class class_of_trans;

class humvee_controller : public engine::Component {
public:
    engine::Ref<engine::GameObject> weapon;
    engine::TemplateRef destroyed_car;
    engine::TemplateRef air_strike_explosion;

    int my_pos_id = -1;
    engine::Ref<class_of_trans> start_pos_script;
    engine::Ref<class_of_trans> end_pos_script;
    int max_start_pos = 0;
    int max_end_pos = 0;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::vec3 target_point{0.f};
    float stopping_distance = 0.f;
    int total_health = 100;
    bool is_moving = false;
    bool is_destroyed = false;
    int counter = 0;

    void start() override;
    void update() override;

    void set_spawn_id(int id) { my_pos_id = id; }
    void damage_is(int amount);
    void explode();
};

}  // namespace game
