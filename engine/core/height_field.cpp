/*
 * Checks a grid of heights and turns it into points, surface heights and a triangle mesh. Both
 * height_at and triangles first ask problem() and give 0 or nothing for an unusable grid, while
 * vertex trusts its caller. The two must split each cell along the same diagonal, or a queried
 * height would leave the drawn surface.
 */
#include "engine/core/height_field.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::string HeightField::problem() const {
    // With a single column or row, vertex would divide by zero when it works out the spacing.
    if (columns < 2 || rows < 2) return "needs at least 2 x 2 samples";
    // Negated so that a NaN size is refused as well.
    if (!(size.x > 0.f) || !(size.y > 0.f)) return "size must be positive";
    // Widened before multiplying: 50000 x 50000 does not fit in an int.
    const auto want = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    if (heights.size() != want)
        return "has " + std::to_string(heights.size()) + " heights for " + std::to_string(columns) + " x " +
               std::to_string(rows) + " samples";
    for (float h : heights)
        if (!std::isfinite(h)) return "heights must be finite";
    return {};
}

// Needs a usable grid and a column and row inside it. With size.x = 10 and 3 columns, dx is 5 and
// the samples lie at x = -5, 0 and 5.
vec3 HeightField::vertex(int column, int row) const {
    const float dx = size.x / static_cast<float>(columns - 1), dz = size.y / static_cast<float>(rows - 1);
    return {-size.x * 0.5f + dx * static_cast<float>(column),
            heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)],
            -size.y * 0.5f + dz * static_cast<float>(row)};
}

float HeightField::height_at(float x, float z) const {
    if (!problem().empty()) return 0.f;
    const float fx = std::clamp((x + size.x * 0.5f) / size.x, 0.f, 1.f) * static_cast<float>(columns - 1);
    const float fz = std::clamp((z + size.y * 0.5f) / size.y, 0.f, 1.f) * static_cast<float>(rows - 1);
    // On the far edge fx equals columns - 1, which starts no cell. With 5 columns, fx = 4 gives c
    // = 3 and u = 1, the end of the last cell.
    const int c = std::min(static_cast<int>(fx), columns - 2), r = std::min(static_cast<int>(fz), rows - 2);
    const float u = fx - static_cast<float>(c), v = fz - static_cast<float>(r);
    auto h = [&](int dc, int dr) { return vertex(c + dc, r + dr).y; };
    // The cell's two triangles meet on the diagonal u == v.
    if (v >= u) return h(0, 0) + u * (h(1, 1) - h(0, 1)) + v * (h(0, 1) - h(0, 0));
    // Here u > v: go along X to (1, 0), then along Z to (1, 1). Heights 0, 2 and 3 at (0, 0), (1,
    // 0) and (1, 1) with u = 0.75 and v = 0.25 give 0 + 1.5 + 0.25 = 1.75.
    return h(0, 0) + u * (h(1, 0) - h(0, 0)) + v * (h(1, 1) - h(1, 0));
}

float HeightField::min_height() const {
    // min_element returns end() for an empty list, which must not be dereferenced.
    return heights.empty() ? 0.f : *std::min_element(heights.begin(), heights.end());
}

float HeightField::max_height() const {
    return heights.empty() ? 0.f : *std::max_element(heights.begin(), heights.end());
}

void HeightField::triangles(std::vector<vec3>& points, std::vector<int>& indices) const {
    points.clear();
    indices.clear();
    if (!problem().empty()) return;
    points.reserve(heights.size());
    // Points go in row by row, the same order as heights, because at() below computes indices from
    // that layout.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) points.push_back(vertex(c, r));
    // Six indices per cell: 3 x 3 samples make 4 cells and 24 indices.
    indices.reserve(static_cast<std::size_t>(columns - 1) * static_cast<std::size_t>(rows - 1) * 6);
    auto at = [&](int c, int r) { return r * columns + c; };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            // cross((0,0,1), (1,0,1)) = +Y: both face up.
            indices.insert(indices.end(), {at(c, r), at(c, r + 1), at(c + 1, r + 1)});
            indices.insert(indices.end(), {at(c, r), at(c + 1, r + 1), at(c + 1, r)});
        }
    }
}

VARNOK_REGISTER(HeightField) {
    reg.field("size", &HeightField::size)
        .field("columns", &HeightField::columns)
        .field("rows", &HeightField::rows)
        .field("heights", &HeightField::heights);
}

}  // namespace engine
