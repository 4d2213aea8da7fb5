#pragma once
// Base of the drawn widgets (Image, RawImage, Text): a colour, whether pointer
// events stop at it, and how it turns into screen-space triangles.
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic : public Component {
public:
    vec4 color{1.f};
    bool raycast_target = true;

    // Adds the widget's triangles for its rect; `tint` multiplies the colour
    // (a pressed or disabled button darkens its picture).
    virtual void build(DrawList& list, const UiLayout& layout, const vec4& tint) const = 0;

    // Whether the picture may grow out of the safe area to the screen's edge
    // when its rect spans the canvas (words never do: they would be cut).
    virtual bool bleeds() const { return true; }

    // The colour drawn: colour x tint, each channel clamped to [0, 1].
    vec4 draw_color(const vec4& tint) const;
};

// The fields every graphic registers, called from each graphic's registration.
template <class T>
void describe_graphic(TypeBuilder<T>& reg) {
    reg.field("color", static_cast<vec4 T::*>(&Graphic::color))
        .field("raycast_target", static_cast<bool T::*>(&Graphic::raycast_target));
}

// The four corners of a rect's own-space box in screen pixels, counter-clockwise
// from the bottom-left; with uvs from `uv_min` to `uv_max`.
void add_rect_quad(DrawList& list, const std::shared_ptr<const TextureData>& texture, const UiLayout& layout,
                   vec2 local_min, vec2 local_max, vec2 uv_min, vec2 uv_max, const vec4& color);

}  // namespace engine
