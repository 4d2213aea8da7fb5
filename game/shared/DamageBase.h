#pragma once
// The common fields of projectile damage: the effect, the shooter, the damage
// dealt and the tags the projectile is meant for. The weapon kit that fires a
// projectile and the enemies it strikes meet here, not in each other's rooms.
#include <string>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class DamageBase : public engine::Component {
public:
    engine::TemplateRef Effect;
    engine::Ref<engine::GameObject> Owner;
    int Damage = 20;
    std::vector<std::string> TargetTag{"Enemy"};

    // Sets the projectile off now, as its fuse does; one without a charge has
    // nothing to set off.
    virtual void Active() {}

    // The common fields on the registration of this class or one derived from it
    // (a derived class cannot take them from the base's registration, which may
    // not have run yet when its own runs).
    template <class T>
    static void describe(engine::TypeBuilder<T>& reg) {
        reg.field("Effect", static_cast<engine::TemplateRef T::*>(&DamageBase::Effect))
            .field("Owner", static_cast<engine::Ref<engine::GameObject> T::*>(&DamageBase::Owner))
            .field("Damage", static_cast<int T::*>(&DamageBase::Damage))
            .field("TargetTag", static_cast<std::vector<std::string> T::*>(&DamageBase::TargetTag));
    }
};

}  // namespace game
