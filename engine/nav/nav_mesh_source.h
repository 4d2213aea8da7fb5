#pragma once
// A piece of level geometry for the navigation bake: a box in its object's own
// axes (rotated and scaled with its transform), or the HeightField on its object.
#include "engine/core/object.h"
#include "engine/nav/nav_bake.h"

namespace engine {

class NavMeshSource : public Component {
public:
    vec3 size{1.f};
    vec3 center{0.f};
    bool walkable = true;       // ground to walk on; false: an obstacle whose volume blocks
    bool height_field = false;  // the object's HeightField instead of the box

    // The box as the bake takes it, from the current transform.
    NavBox box() const;
    // The HeightField's triangles in world space; false, with a log line, when there is none to use.
    bool triangles(NavTriangles& out) const;
};

}  // namespace engine
