#pragma once
// Draws the HeightField on its object as the level's ground, read when the
// renderer first needs it (a missing or broken field is one log line and
// nothing drawn).
#include "engine/render/renderer.h"

namespace engine {

class TerrainRenderer : public Renderer {
public:
    const std::shared_ptr<const Mesh>& mesh_handle() const override;

private:
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable bool built_ = false;
};

}  // namespace engine
