/*
 * Collects triangles into shared vertex and index arrays and cuts the index array into runs, one
 * per draw command. Quads go through add_fan, which asks command_for for the run to extend before
 * it appends indices.
 */
#include "engine/render/draw_list.h"

namespace engine {

namespace {
// Two unset clips match; set ones must be exactly equal.
bool same_clip(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->min == b->min && a->max == b->max);
}
}  // namespace

void DrawList::clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    post = {};
    clip_.reset();
}

DrawCommand& DrawList::command_for(const std::shared_ptr<const TextureData>& texture) {
    const auto& tex = texture ? texture : white_texture();
    // Consecutive shapes with one picture and one clip share a draw call.
    if (commands.empty() || commands.back().texture != tex || !same_clip(commands.back().clip, clip_)) {
        DrawCommand c;
        c.texture = tex;
        // The new run starts at the current end of the indices, so the command must exist before
        // its indices are added.
        c.first_index = static_cast<std::uint32_t>(indices.size());
        c.clip = clip_;
        commands.push_back(std::move(c));
    }
    return commands.back();
}

void DrawList::add_quad(const std::shared_ptr<const TextureData>& texture, const vec2 corners[4], const vec2 uvs[4],
                        const vec4& color) {
    std::vector<Vertex2D> pts(4);
    for (int i = 0; i < 4; ++i) pts[static_cast<std::size_t>(i)] = {corners[i], uvs[i], color};
    add_fan(texture, pts);
}

void DrawList::add_fan(const std::shared_ptr<const TextureData>& texture, const std::vector<Vertex2D>& points) {
    // Returning before command_for avoids leaving an empty command.
    if (points.size() < 3) return;
    DrawCommand& c = command_for(texture);
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), points.begin(), points.end());
    // Five points give three triangles, nine indices, all sharing point `base`.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        indices.insert(indices.end(), {base, base + i, base + i + 1});
        c.index_count += 3;
    }
}

}  // namespace engine
