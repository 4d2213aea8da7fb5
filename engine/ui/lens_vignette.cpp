/*
 * Fits the largest circle into the rect's screen bounds and passes it to the draw list's post
 * settings, rim in pixels and shade as a fraction.
 */
#include "engine/ui/lens_vignette.h"

namespace engine {

void LensVignette::build(DrawList& list, const UiLayout& layout, const vec4&) const {
    const PixelRect r = layout.screen_rect();
    const float radius = 0.5f * std::min(r.size().x, r.size().y);
    // An empty rect leaves the post settings untouched.
    if (radius <= 0.f) return;
    list.post.lens_center = r.center();
    list.post.lens_radius = radius;
    list.post.lens_rim = radius * glm::clamp(rim, 0.f, 1.f);
    list.post.lens_shade = glm::clamp(shade, 0.f, 1.f);
}

VARNOK_REGISTER(LensVignette) {
    describe_graphic(reg);
    reg.field("rim", &LensVignette::rim).field("shade", &LensVignette::shade);
}

}  // namespace engine
