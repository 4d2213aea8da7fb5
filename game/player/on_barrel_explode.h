#pragma once
// An explosive barrel: a bullet sets it off; soldiers close by die, those
// further out are hurt, and the barrel is replaced by its exploded version.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class on_barrel_explode : public engine::Component {
public:
    engine::TemplateRef destroy_prefab;

    void explode_barrel();

private:
    engine::Routine blast();
};

}  // namespace game
