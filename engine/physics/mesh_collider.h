#pragma once
// A triangle mesh: a built-in one by name ("plane" 10 x 10 facing +Y, "box" 1 x 1 x 1,
// "quad" 1 x 1 facing -Z), or explicit `vertices` and `triangles` (three indices
// each). Without either it takes the mesh named by a MeshRenderer on its object.
// A concave mesh is static geometry: it follows its object but never moves a body,
// and is never a trigger. With `convex`, its convex hull acts like any other shape.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::string mesh;
    std::vector<vec3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    ShapeKey shape_key() const override;
    std::unique_ptr<btCollisionShape> make_shape(const vec3& scale) const override;
    bool is_concave() const override { return !convex; }

    // The triangles in the object's own axes (unscaled), as the shape is built from them.
    bool mesh_data(std::vector<vec3>& points, std::vector<int>& indices) const;

private:
    std::string source_name() const;
};

}  // namespace engine
