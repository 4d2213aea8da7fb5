/*
 * Draws a picture over its rect, chosen in this order: the run-time picture, the named texture,
 * then plain white. The setters only swap the run-time pointer, and the choice is made again at
 * each build.
 */
#include "engine/ui/raw_image.h"

namespace engine {

// A non-positive size or null pixels drops the run-time picture, so the named texture shows again.
// Otherwise a new TextureData is filled, leaving a picture shared earlier untouched.
void RawImage::set_pixels(int width, int height, const std::uint8_t* rgba_top_down) {
    if (width <= 0 || height <= 0 || !rgba_top_down) {
        runtime_.reset();
        return;
    }
    auto t = std::make_shared<TextureData>();
    t->set_pixels_top_down(width, height, rgba_top_down);
    runtime_ = std::move(t);
}

void RawImage::set_texture(std::shared_ptr<const TextureData> picture) { runtime_ = std::move(picture); }

const std::shared_ptr<const TextureData>& RawImage::texture_data() const {
    if (runtime_) return runtime_;
    // A failed lookup is remembered too, until the name changes.
    if (!resolved_once_ || resolved_ != texture) {
        named_ = get_texture(texture);
        resolved_ = texture;
        resolved_once_ = true;
    }
    return named_ ? named_ : white_texture();
}

void RawImage::build(DrawList& list, const UiLayout& layout, const vec4& tint) const {
    vec2 uv_min{uv_rect.x, uv_rect.y};
    add_rect_quad(list, texture_data(), layout, layout.local_min(), layout.local_max(), uv_min,
                  uv_min + vec2{uv_rect.z, uv_rect.w}, draw_color(tint));
}

VARNOK_REGISTER(RawImage) {
    describe_graphic(reg);
    reg.field("texture", &RawImage::texture).field("uv_rect", &RawImage::uv_rect);
}

}  // namespace engine
