/*
 * Adds no triangles: the tint goes into the list's post settings, where the highest alpha wins.
 */
#include "engine/ui/edge_vignette.h"

namespace engine {

void EdgeVignette::build(DrawList& list, const UiLayout&, const vec4& tint) const {
    const vec4 c = draw_color(tint);
    if (c.a > list.post.edge_tint.a) list.post.edge_tint = c;
}

VARNOK_REGISTER(EdgeVignette) { describe_graphic(reg); }

}  // namespace engine
