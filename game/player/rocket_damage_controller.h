#pragma once
// Area damage of a rocket that ended on a blocker or a barrel: the controller
// moves to the blast, shows the explosion and hurts the soldiers in range.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class rocket_damage_controller : public engine::Component {
public:
    engine::TemplateRef explosion;
    float min_explode_distance = 0.f;
    float max_explode_distance = 15.f;
    float damage_is = 1500.f;

    void rocket_hit(engine::Ref<engine::GameObject> rocket);

private:
    engine::Routine damage_around();
};

}  // namespace game
