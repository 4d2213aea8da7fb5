/*
 * Holds what the drawn widgets share: the tinted, clamped colour and the mapping of an own-space
 * box to a textured screen quad.
 */
#include "engine/ui/graphic.h"

namespace engine {

vec4 Graphic::draw_color(const vec4& tint) const { return glm::clamp(color * tint, vec4{0.f}, vec4{1.f}); }

void add_rect_quad(DrawList& list, const std::shared_ptr<const TextureData>& texture, const UiLayout& layout,
                   vec2 lo, vec2 hi, vec2 uv_min, vec2 uv_max, const vec4& color) {
    // An empty or inverted box adds nothing.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const vec2 corners[4] = {layout.screen_point(lo), layout.screen_point({hi.x, lo.y}), layout.screen_point(hi),
                             layout.screen_point({lo.x, hi.y})};
    // Same corner order as above, or the picture would twist.
    const vec2 uvs[4] = {uv_min, {uv_max.x, uv_min.y}, uv_max, {uv_min.x, uv_max.y}};
    list.add_quad(texture, corners, uvs, color);
}

}  // namespace engine
