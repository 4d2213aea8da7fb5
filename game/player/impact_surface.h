#pragma once
// What an object is made of, as a round striking it shows and sounds: "dirt",
// "snow", "water", "metal", "stone" or "flesh". A struck object takes the surface
// of its nearest ancestor that names one (a soldier's limb his body's, a wall its
// layout's geometry, the open ground its level's). A water plane has no collider,
// so a round that strikes the bed below it splashes at its surface instead.
#include <string>

#include "engine/core/object.h"

namespace game {

class impact_surface : public engine::Component {
public:
    std::string surface = "dirt";
    bool water_plane = false;  // the object is a plane primitive, 10 units a side before scaling

    // The surface of `obj`, from it or its nearest ancestor; empty when none names one.
    static const impact_surface* of(const engine::GameObject& obj);
    // The water plane above `point`, if one lies over it; its surface height in `height`.
    static const impact_surface* water_over(const engine::vec3& point, float& height);
};

}  // namespace game
