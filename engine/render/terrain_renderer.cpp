#include "engine/render/terrain_renderer.h"

#include "engine/core/height_field.h"
#include "engine/core/log.h"

namespace engine {

const std::shared_ptr<const Mesh>& TerrainRenderer::mesh_handle() const {
    if (built_) return mesh_;
    built_ = true;
    const HeightField* f = get_component<HeightField>();
    std::string why = f ? f->problem() : "is missing";
    if (!why.empty()) log_error("TerrainRenderer on '" + name() + "': the HeightField " + why + "; nothing drawn");
    else mesh_ = std::make_shared<const Mesh>(make_height_field(*f));
    return mesh_;
}

VARNOK_REGISTER(TerrainRenderer) { Renderer::describe(reg); }

}  // namespace engine
