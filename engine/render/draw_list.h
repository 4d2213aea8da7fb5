#pragma once
// Screen-space triangles for the UI, in pixels with the origin at the bottom-left,
// grouped by picture. Built without a window (tests read it), drawn by the renderer.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Vertex2D {
    vec2 position{0.f};
    vec2 uv{0.f};
    vec4 color{1.f};
};

// Pixel rectangle, min inclusive, max exclusive.
struct PixelRect {
    vec2 min{0.f}, max{0.f};
    vec2 size() const { return max - min; }
    vec2 center() const { return (min + max) * 0.5f; }
    bool contains(vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    PixelRect intersect(const PixelRect& o) const {
        PixelRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
};

struct DrawCommand {
    std::shared_ptr<const TextureData> texture;  // never null
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    std::optional<PixelRect> clip;               // scissor, when set
};

// What the renderer's last pass does to the world's picture before the UI is
// drawn over it (screen pixels, origin bottom-left).
struct PostEffects {
    // A round lens, a scope's: black outside the circle, a dark rim just inside
    // its edge, the glass shading toward the rim. Radius 0: none.
    vec2 lens_center{0.f};
    float lens_radius = 0.f;
    float lens_rim = 0.f;    // pixels
    float lens_shade = 0.f;  // how dark the glass is at the rim (0-1)
    // The screen's edges tinted, clear in the middle (a damage flash): rgb the
    // colour, alpha the strength; 0: none.
    vec4 edge_tint{0.f};

    bool any() const { return lens_radius > 0.f || edge_tint.a > 0.f; }
};

class DrawList {
public:
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
    PostEffects post;  // set by the graphics that are passes, not triangles

    void clear();
    // Corners in order around the quad (either way round).
    void add_quad(const std::shared_ptr<const TextureData>& texture, const vec2 corners[4], const vec2 uvs[4],
                  const vec4& color);
    // A convex polygon as a fan from its first point.
    void add_fan(const std::shared_ptr<const TextureData>& texture, const std::vector<Vertex2D>& points);
    // Later additions are clipped to `rect` until clip is cleared with nullopt.
    void set_clip(std::optional<PixelRect> rect) { clip_ = rect; }
    const std::optional<PixelRect>& clip() const { return clip_; }

private:
    DrawCommand& command_for(const std::shared_ptr<const TextureData>& texture);
    std::optional<PixelRect> clip_;
};

}  // namespace engine
