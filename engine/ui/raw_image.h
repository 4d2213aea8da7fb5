#pragma once
// A picture drawn over its rect: a texture file by name, or pixels handed over
// at run time (a downloaded picture).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::string texture;  // content/textures/NAME; ignored while a run-time picture is set
    vec4 uv_rect{0.f, 0.f, 1.f, 1.f};  // x, y, width, height in the picture

    // Shows decoded RGBA pixels (top row first); replaces the named texture.
    void set_pixels(int width, int height, const std::uint8_t* rgba_top_down);
    void set_texture(std::shared_ptr<const TextureData> picture);
    // Back to the named texture.
    void clear_runtime_texture() { runtime_.reset(); }
    const std::shared_ptr<const TextureData>& texture_data() const;

    void build(DrawList& list, const UiLayout& layout, const vec4& tint) const override;

private:
    std::shared_ptr<const TextureData> runtime_;
    mutable std::string resolved_;
    mutable std::shared_ptr<const TextureData> named_;
    mutable bool resolved_once_ = false;
};

}  // namespace engine
