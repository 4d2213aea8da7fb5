#pragma once
// A box of level geometry for the navigation bake, in its object's own axes
// (rotated and scaled with its transform).
#include "engine/core/object.h"
#include "engine/nav/nav_bake.h"

namespace engine {

class NavMeshSource : public Component {
public:
    vec3 size{1.f};
    vec3 center{0.f};
    bool walkable = true;  // ground to walk on; false: an obstacle whose volume blocks

    // The box as the bake takes it, from the current transform.
    NavBox box() const;
};

}  // namespace engine
