#pragma once
// The common fields of launchers and their projectiles: who shoots, what is
// locked, which tags may be locked on, and the recoil spin of a shot.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class WeaponBase : public engine::Component {
public:
    engine::Ref<engine::GameObject> Owner;
    engine::Ref<engine::GameObject> Target;
    std::vector<std::string> TargetTag{"Enemy"};
    bool RigidbodyProjectile = false;
    engine::vec3 TorqueSpeedAxis{0.f};  // degrees per second
    engine::Ref<engine::GameObject> TorqueObject;

    // The common fields on the registration of a derived class.
    template <class T>
    static void describe(engine::TypeBuilder<T>& reg) {
        using Obj = engine::Ref<engine::GameObject>;
        reg.field("Owner", static_cast<Obj T::*>(&WeaponBase::Owner))
            .field("Target", static_cast<Obj T::*>(&WeaponBase::Target))
            .field("TargetTag", static_cast<std::vector<std::string> T::*>(&WeaponBase::TargetTag))
            .field("RigidbodyProjectile", static_cast<bool T::*>(&WeaponBase::RigidbodyProjectile))
            .field("TorqueSpeedAxis", static_cast<engine::vec3 T::*>(&WeaponBase::TorqueSpeedAxis))
            .field("TorqueObject", static_cast<Obj T::*>(&WeaponBase::TorqueObject));
    }

protected:
    // The cosine between this object's forward and the direction to `o` (-1 when on top of it).
    float facing(const engine::GameObject& o) const;
};

}  // namespace game
