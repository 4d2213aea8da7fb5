#pragma once
// Ground relief as a grid of heights over a rectangle of the object's XZ plane,
// centred on the object. The renderer, the physics and the navigation bake all
// read the same triangles from it, so what is drawn is what is stood on.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class HeightField : public Component {
public:
    vec2 size{10.f, 10.f};       // extent along X and Z
    int columns = 2;             // samples along X
    int rows = 2;                // samples along Z
    std::vector<float> heights;  // rows x columns, row by row from -Z, each row from -X

    // Tells readers that keep something made from the heights (the physics shape)
    // that they were edited after those readers first took them; a new count of
    // heights is seen without it.
    void mark_heights_changed() { ++revision_; }
    // Changes with every mark_heights_changed.
    std::uint64_t revision() const { return revision_; }

    // Empty when the grid is usable; otherwise why not (one line).
    std::string problem() const;
    // Sample (column, row) in the object's own axes.
    vec3 vertex(int column, int row) const;
    // Height of the surface under a point of the object's XZ plane (clamped to the grid).
    float height_at(float x, float z) const;
    float min_height() const;
    float max_height() const;
    // Two triangles per cell, split along the diagonal from (c, r) to (c + 1, r + 1),
    // wound so that cross(b - a, c - a) points up. Nothing when the grid is unusable.
    void triangles(std::vector<vec3>& points, std::vector<int>& indices) const;

private:
    std::uint64_t revision_ = 0;
};

}  // namespace engine
