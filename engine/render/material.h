#pragma once
// Surface materials of models: base colour (texture x colour), a normal map, a
// packed occlusion/roughness/metal map (R, G, B), emissive, and how alpha is used.
// CPU data only; the renderer uploads the pictures (base colour and emissive as
// sRGB, the others as linear data).
#include <memory>
#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// opaque: alpha ignored; mask: cut below alpha_cutoff (foliage, fences);
// blend: blended over what is behind, far to near (glass, smoke).
enum class AlphaMode { opaque, mask, blend };

template <>
struct EnumNames<AlphaMode> {
    static constexpr const char* const kNames[] = {"opaque", "mask", "blend"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

struct Material {
    std::string name;
    vec4 base_color{1.f};  // sRGB colour and alpha, multiplied by the base texture
    std::shared_ptr<const TextureData> base_texture;      // null: white
    std::shared_ptr<const TextureData> normal_texture;    // null: the mesh's normals
    std::shared_ptr<const TextureData> orm_texture;       // null: occlusion 1, roughness and metal below
    std::shared_ptr<const TextureData> emissive_texture;  // null: white x emissive
    float normal_scale = 1.f;
    float occlusion_strength = 1.f;
    float roughness = 1.f;  // multiplies the map's G
    float metallic = 0.f;   // multiplies the map's B
    vec3 emissive{0.f};     // sRGB colour, multiplied by the emissive texture
    AlphaMode alpha_mode = AlphaMode::opaque;
    float alpha_cutoff = 0.5f;
    bool double_sided = false;
};

}  // namespace engine
