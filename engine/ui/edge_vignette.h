#pragma once
// The screen's edges tinted by the renderer's last pass under the UI, clear in
// the middle (a damage flash): the colour's rgb is the tint, its alpha (times
// the tint a button gives) the strength. Covers the screen, whatever its rect.
#include "engine/ui/graphic.h"

namespace engine {

class EdgeVignette : public Graphic {
public:
    EdgeVignette() { raycast_target = false; }
    void build(DrawList& list, const UiLayout& layout, const vec4& tint) const override;
};

}  // namespace engine
