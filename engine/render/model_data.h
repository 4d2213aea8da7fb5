#pragma once
// Models from glTF 2.0 binary files (.glb) under content/models/.
//
// Content format (what art must give, and how data names it):
// - One .glb per model, content/models/NAME.glb: meshes (triangles; several
//   primitives, each with its own material), a node tree, skins, animations.
//   Buffers and pictures must be inside the .glb: external files are never read.
// - Axes: glTF's +Y is up and +Z the model's front, as in the engine; glTF's -X
//   (the model's right) becomes the engine's +X, so the import mirrors X (and
//   the winding of every triangle with it).
// - Node names must be unique among siblings; an unnamed node is "node<index>".
// - A mesh field names one node's mesh: "NAME.glb#NODE" (a MeshRenderer's or a
//   SkinnedMeshRenderer's `mesh`). The node's primitives are the mesh's parts,
//   each drawn with its material.
// - The Model component ({"type": "Model", "model": "NAME.glb", "node": ""})
//   makes the node tree (or the tree below `node`) as child objects of its own
//   object, with MeshRenderers on mesh nodes and SkinnedMeshRenderers on skinned
//   ones, and gives the object's Animation the model's animations as clips. A
//   child that already exists under that name (a template's bone with its
//   collider) is used as it is, its pose set from the model.
// - Skins: up to 4 joints a vertex, at most kMaxBones joints a skin; the joint
//   nodes' names are the names of the bone objects that move the mesh (the clip
//   paths of the game's clips).
// - Levels of detail: every mesh of kLodMinTriangles or more gets the coarser
//   levels of kLodSteps at import (add_levels_of_detail); "lod": false in a
//   glTF mesh's extras keeps it whole at every size.
// - Animations become clips named as the animation, keyed by node path below the
//   Model's object ("Hips/Spine/Head"): translation, rotation and scale
//   channels, linear (step keys held, cubic keys by their values).
// - Materials (metallic-roughness): base colour texture x factor, normal map,
//   the metallic-roughness texture as a packed map (R occlusion when the
//   occlusion texture is that same picture, G roughness, B metal), emissive
//   texture x factor, alpha mode OPAQUE / MASK (cutoff) / BLEND, double sided.
//   A texture that cannot be read falls back to its colour, with one log line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// The bone palette of one draw (sized for GL ES 3.0's 256 vertex uniform vectors).
inline constexpr int kMaxBones = 48;

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    vec3 position{0.f};
    quat rotation{1.f, 0.f, 0.f, 0.f};
    vec3 scale{1.f};
    std::shared_ptr<const Mesh> mesh;  // null: no mesh; skinned when mesh->skin is filled
};

// One animated property of one node: times in seconds, values as vec4 (xyz for
// translation and scale, a quaternion's x, y, z, w for rotation).
struct ModelChannel {
    int node = 0;
    enum class Property { position, rotation, scale } property = Property::position;
    std::vector<float> times;
    std::vector<vec4> values;
};

struct ModelAnimation {
    std::string name;
    std::vector<ModelChannel> channels;
};

struct ModelData {
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the default scene's nodes (every parentless node without one)
    std::vector<ModelAnimation> animations;

    // The node named `name` (first match, tree order), or -1.
    int find(std::string_view name) const;
    // The path of `node` below `root` ("a/b/c"), "." for root itself, "" when
    // the node is not below it; root -1 is the top of the model.
    std::string path_below(int node, int root) const;
    // The animations as clips keyed by path below `root` (-1: the top); channels
    // of nodes outside it are dropped. Looping clips.
    std::vector<AnimationClip> clips_below(int root) const;
};

// Where an imported mesh switches to a coarser level (its bounds' height over
// the view's height) and the share of triangles it then keeps.
struct LodStep {
    float below;
    float keep;
    float error;  // how far the surface may move, as a share of the mesh's size
};
inline constexpr LodStep kLodSteps[] = {{0.25f, 0.5f, 0.02f}, {0.08f, 0.25f, 0.05f}};
// Meshes with fewer triangles are drawn whole at every size.
inline constexpr std::size_t kLodMinTriangles = 300;

// Gives a mesh with parts its coarser levels (Mesh::lods): each part simplified
// on its own, open borders (seams, where parts meet) held still so nothing
// cracks; a level that saves less than a quarter of the one before is left out.
void add_levels_of_detail(Mesh& mesh);

// Reads a .glb held in memory; false with a one-line `error`. `name` names the
// model in its meshes ("NAME.glb#NODE") and log lines.
bool parse_glb(const std::uint8_t* data, std::size_t size, const std::string& name, ModelData& out,
               std::string& error);

// content/models/NAME (".glb" may be left off). Cached; null with one log line
// naming the file when it is missing or malformed.
std::shared_ptr<const ModelData> get_model(std::string_view name);

// What the pictures of every model loaded so far take in GPU memory, with their
// mipmaps: a compressed copy as stored, an RGBA picture at 4 bytes a pixel.
struct TextureMemory {
    int pictures = 0;
    int compressed = 0;
    std::size_t bytes = 0;
};
TextureMemory loaded_model_texture_memory();

// "FILE.glb#NODE": the node's mesh, null with one log line when there is none.
std::shared_ptr<const Mesh> get_model_mesh(std::string_view reference);

}  // namespace engine
