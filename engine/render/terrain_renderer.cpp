/*
 * Supplies the ground's mesh, the packed values for its shading and the GLSL that uses them.
 * mesh_handle() resolves a named mesh or builds one from the HeightField; shading() converts the
 * scene fields into vec4s that terrain_albedo() reads as u_terrain_* uniforms. The order of
 * components in both must stay the same. Lower limits on fades and tile sizes are applied in
 * shading(), since the GLSL has none of its own.
 */
#include "engine/render/terrain_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/height_field.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

namespace {
// Approximates sRGB decoding by a power of 2.2, so 0.5 becomes about 0.22. Negative channels are
// raised to 0 first, as pow has no real result for them here; alpha becomes 1.
vec4 linear(vec4 c) { return {glm::pow(glm::max(vec3(c), vec3{0.f}), vec3{2.2f}), 1.f}; }
// The result is at most 1000, so a tile size of 0 or less does not divide by zero.
float safe_inverse(float v) { return 1.f / std::max(v, 1e-3f); }
}  // namespace

const std::shared_ptr<const Mesh>& TerrainRenderer::mesh_handle() const {
    if (!mesh.empty()) return named_.get(mesh);
    if (built_) return field_mesh_;
    // Set before the outcome is known: a missing or broken field is logged once, and later edits
    // to the HeightField do not rebuild the mesh.
    built_ = true;
    const HeightField* f = get_component<HeightField>();
    // An empty string from problem() means the field can be used.
    std::string why = f ? f->problem() : "is missing";
    if (!why.empty()) log_error("TerrainRenderer on '" + name() + "': the HeightField " + why + "; nothing drawn");
    else field_mesh_ = std::make_shared<const Mesh>(make_height_field(*f));
    return field_mesh_;
}

TerrainShading TerrainRenderer::shading() const {
    TerrainShading s;
    s.colors = {linear(flat_dark), linear(flat_light), linear(steep_dark), linear(steep_light),
                linear(low_dark), linear(low_light), linear(high_dark), linear(high_light)};
    // The shader compares 1 - n.y, and n.y is the cosine of the slope angle, so degrees are
    // converted the same way: 28 gives about 0.117 and 40 about 0.234.
    auto one_minus_cos = [](float deg) { return 1.f - std::cos(glm::radians(std::clamp(deg, 0.f, 90.f))); };
    // GLSL leaves smoothstep undefined unless its first edge is below its second, so `to` is kept
    // above `from`.
    float from = one_minus_cos(slope.x), to = std::max(one_minus_cos(slope.y), from + 1e-3f);
    // The last component is the fade's length, not its end: the default low {-1, 0.8} fades from
    // -1 m to -0.2 m.
    s.bands = {from, to, low.x, std::max(low.y, 1e-3f)};
    s.bands2 = {high.x, std::max(high.y, 1e-3f), std::max(wander, 0.f), 0.f};
    s.scale = {safe_inverse(tile), safe_inverse(detail_tile), std::max(detail_distance, 1e-3f), safe_inverse(variation_tile)};
    return s;
}

// The order of the mixes sets which layer wins: low covers flat, high covers both, and steep comes
// last and covers them all. The coarse sample's blue channel shifts the height borders by up to
// `wander` either way. The fine grain scales the colour by 0.78 to 1.22, at full strength up to
// 0.4 of detail_distance (12 m of the default 30) and gone at the full distance.
const char* terrain_shading_glsl() {
    return R"(
uniform sampler2D u_base_map;
uniform vec4 u_terrain_colors[8];
uniform vec4 u_terrain_bands;
uniform vec4 u_terrain_bands2;
uniform vec4 u_terrain_scale;
vec3 terrain_albedo(vec3 n, vec3 world, vec3 eye) {
    vec2 p = world.xz;
    vec4 a = texture(u_base_map, p * u_terrain_scale.x);
    vec4 big = texture(u_base_map, vec2(p.y, -p.x) * u_terrain_scale.w);
    float wobble = (big.b - 0.5) * 2.0 * u_terrain_bands2.z;
    // Each layer takes over where its pattern is high first, so borders break up.
    float steep = smoothstep(u_terrain_bands.x, u_terrain_bands.y, 1.0 - n.y + (a.g - 0.5) * 0.08);
    float low = 1.0 - smoothstep(u_terrain_bands.z, u_terrain_bands.z + u_terrain_bands.w,
                                 world.y + wobble - (a.b - 0.5) * 0.6);
    float high = smoothstep(u_terrain_bands2.x, u_terrain_bands2.x + u_terrain_bands2.y,
                            world.y + wobble + (a.r - 0.5) * 0.6);
    vec3 c = mix(u_terrain_colors[0].rgb, u_terrain_colors[1].rgb, a.r);
    c = mix(c, mix(u_terrain_colors[4].rgb, u_terrain_colors[5].rgb, a.b), low);
    c = mix(c, mix(u_terrain_colors[6].rgb, u_terrain_colors[7].rgb, a.r), high);
    c = mix(c, mix(u_terrain_colors[2].rgb, u_terrain_colors[3].rgb, a.g), steep);
    c *= 0.82 + 0.36 * big.a;
    float d = length(world - eye);
    float grain = texture(u_base_map, p * u_terrain_scale.y).a;
    c *= mix(1.0, 0.78 + 0.44 * grain, 1.0 - smoothstep(u_terrain_scale.z * 0.4, u_terrain_scale.z, d));
    return c;
}
)";
}

VARNOK_REGISTER(TerrainRenderer) {
    Renderer::describe(reg);
    reg.field("mesh", &TerrainRenderer::mesh)
        .field("flat_dark", &TerrainRenderer::flat_dark)
        .field("flat_light", &TerrainRenderer::flat_light)
        .field("steep_dark", &TerrainRenderer::steep_dark)
        .field("steep_light", &TerrainRenderer::steep_light)
        .field("low_dark", &TerrainRenderer::low_dark)
        .field("low_light", &TerrainRenderer::low_light)
        .field("high_dark", &TerrainRenderer::high_dark)
        .field("high_light", &TerrainRenderer::high_light)
        .field("slope", &TerrainRenderer::slope)
        .field("low", &TerrainRenderer::low)
        .field("high", &TerrainRenderer::high)
        .field("wander", &TerrainRenderer::wander)
        .field("tile", &TerrainRenderer::tile)
        .field("detail_tile", &TerrainRenderer::detail_tile)
        .field("detail_distance", &TerrainRenderer::detail_distance)
        .field("variation_tile", &TerrainRenderer::variation_tile);
}

}  // namespace engine
