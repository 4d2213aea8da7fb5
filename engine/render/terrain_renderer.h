#pragma once
// Draws the level's ground: the HeightField on its object (read when the renderer
// first needs it; a missing or broken field is one log line and nothing drawn), or
// a named mesh of the same ground (the flat ground around it, a far hill).
//
// Its surface is not its texture at the mesh's UVs but a blend of layers by slope
// and height (flat ground, steep rock, low wet ground, high ground) tiled in world
// space, so every mesh of the ground takes the same look and meets its neighbours
// without a seam. The texture holds one grey pattern per layer in its channels
// (R flat, G steep, B low, A fine grain); each layer's colour runs from its dark
// to its light colour along its pattern. Up close a finer tiling of the grain
// breaks the layers' texels; far away a coarse one breaks their repeats.
#include <array>

#include "engine/render/renderer.h"

namespace engine {

struct TerrainShading {
    std::array<vec4, 8> colors;  // linear: flat dark/light, steep dark/light, low dark/light, high dark/light
    vec4 bands;                  // steep from, steep to (1 - normal.y), low top, low fade (m)
    vec4 bands2;                 // high from, high fade (m), how far borders wander (m), unused
    vec4 scale;                  // 1/tile, 1/detail tile, detail distance, 1/variation tile
};

class TerrainRenderer : public Renderer {
public:
    std::string mesh;  // "": the HeightField on this object; else a mesh by name ("plane", "sphere", ...)
    // sRGB colours of each layer along its pattern, dark to light.
    vec4 flat_dark{0.20f, 0.30f, 0.14f, 1.f}, flat_light{0.40f, 0.52f, 0.26f, 1.f};
    vec4 steep_dark{0.30f, 0.29f, 0.27f, 1.f}, steep_light{0.55f, 0.53f, 0.50f, 1.f};
    vec4 low_dark{0.24f, 0.19f, 0.13f, 1.f}, low_light{0.40f, 0.33f, 0.24f, 1.f};
    vec4 high_dark{0.80f, 0.82f, 0.86f, 1.f}, high_light{0.95f, 0.96f, 0.98f, 1.f};
    vec2 slope{28.f, 40.f};   // degrees: rock starts to show, rock only
    vec2 low{-1.f, 0.8f};     // metres: low ground below the first, none above first + second
    vec2 high{1000.f, 2.f};   // metres: high ground from the first, wholly over first + second
    float wander = 0.6f;      // metres the low and high borders wander by the coarse pattern
    float tile = 6.f;         // metres a side of one repeat of the layer patterns
    float detail_tile = 1.1f; // metres a side of the fine grain up close
    float detail_distance = 30.f;  // metres: the grain fades out toward here
    float variation_tile = 90.f;   // metres a side of the coarse light and dark patches

    const std::shared_ptr<const Mesh>& mesh_handle() const override;
    // The uniforms the mesh shader's terrain path reads.
    TerrainShading shading() const;

private:
    mutable std::shared_ptr<const Mesh> field_mesh_;
    mutable bool built_ = false;
    NamedMesh named_;
};

// The GLSL of that path, put before every fragment shader's body: it declares
// u_base_map (unit 0: a material's base colour, here the layers) and the
// u_terrain_* uniforms, and defines `vec3 terrain_albedo(vec3 n, vec3 world, vec3 eye)`.
const char* terrain_shading_glsl();

}  // namespace engine
