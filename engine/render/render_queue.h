#pragma once
// What one camera draws this frame, without GL: the mesh parts its frustum meets
// (culled by world bounds), opaque ones sorted by shader, material and mesh so
// that repeated meshes draw as one instanced batch and each change of state is
// made once, blended ones far to near. The GL renderer executes it; tests read it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
class Renderer;
struct Material;

// Six planes (left, right, bottom, top, near, far) of a GL clip-space matrix,
// facing inward.
struct Frustum {
    vec4 planes[6];
    static Frustum from_view_projection(const mat4& view_proj);
    // False only when the box lies wholly outside one plane (conservative).
    bool intersects(const Bounds& box) const;
};

// How tall a box stands in a perspective view from `eye`: its bounding sphere's
// diameter over the view's height at its distance (1: the whole height).
float screen_height(const Bounds& bounds, const vec3& eye, float field_of_view);

struct DrawItem {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    std::uint32_t first_index = 0, index_count = 0;
    const Material* material = nullptr;             // null: the renderer's colour and texture alone
    const TextureData* texture = nullptr;           // what the base map shows (the material's or the renderer's)
    vec4 color{1.f};                                // sRGB: material colour x renderer colour
    int palette = -1;                               // index into RenderQueue::palettes; -1: not skinned
    float distance = 0.f;
    bool blended = false;
};

// A run of opaque items drawn together: one instanced draw when `count` > 1.
struct DrawBatch {
    std::uint32_t first = 0, count = 0;
};

struct RenderQueue {
    std::vector<DrawItem> opaque, transparent;
    std::vector<DrawBatch> batches;               // over `opaque`, in order
    std::vector<std::vector<mat4>> palettes;      // bone palettes of this camera's skinned renderers
    int culled = 0;                               // renderers left out by the frustum
    bool levels_of_detail = true;                 // off: every mesh whole at any size

    // Collects what `camera` draws of every live renderer of every kind; `cull` and
    // `batch` off give one item and one draw per part, in creation order.
    // `casters`: only opaque parts of renderers that cast shadows (the sun's map).
    void build(const Camera& camera, const mat4& view_proj, bool cull = true, bool batch = true, bool casters = false);
};

}  // namespace engine
