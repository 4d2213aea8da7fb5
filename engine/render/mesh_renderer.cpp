/*
 * Registers the `mesh` name and the fields that renderers share.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

VARNOK_REGISTER(MeshRenderer) {
    reg.field("mesh", &MeshRenderer::mesh);
    Renderer::describe(reg);
}

}  // namespace engine
