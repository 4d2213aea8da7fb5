#pragma once
// A scope's lens, drawn by the renderer's last pass under the UI: the world is
// black outside the circle that fits this rect, a dark rim runs just inside
// its edge and the glass shades toward the rim. The colour is not used; a
// reticle goes in an Image over it.
#include "engine/ui/graphic.h"

namespace engine {

class LensVignette : public Graphic {
public:
    float rim = 0.04f;    // share of the radius
    float shade = 0.35f;  // how dark the glass is at the rim (0-1)

    LensVignette() { raycast_target = false; }
    void build(DrawList& list, const UiLayout& layout, const vec4& tint) const override;
};

}  // namespace engine
