#pragma once
// Mesh data: procedural shapes and Wavefront OBJ files, in the engine's frame.
// Front faces wind so that cross(b - a, c - a) points outward (clockwise seen
// from the front in a left-handed frame). No GL here: physics and tests use it too.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshVertex {
    vec3 position{0.f};
    vec3 normal{0.f, 1.f, 0.f};
    vec2 uv{0.f};
};

struct Bounds {
    vec3 min{0.f};
    vec3 max{0.f};
    vec3 center() const { return (min + max) * 0.5f; }
    vec3 size() const { return max - min; }
};

struct Material;

// A run of a mesh's triangles drawn with one material (a model's primitive).
struct SubMesh {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    std::shared_ptr<const Material> material;  // null: the renderer's own colour and texture
};

// A coarser copy of a mesh's parts over the same vertices: drawn while the mesh
// stands shorter on screen than `below` (its bounds' height over the view's).
struct MeshLod {
    float below = 0.f;
    std::vector<SubMesh> parts;  // one per part of the mesh, in order, same materials
};

// Up to four bones a vertex, weights summing to 1 (index into Mesh::joint_names).
struct SkinWeights {
    std::uint8_t joints[4] = {0, 0, 0, 0};
    vec4 weights{1.f, 0.f, 0.f, 0.f};
};

struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    Bounds bounds;
    // Empty: one run of every triangle with the renderer's material.
    std::vector<SubMesh> parts;
    // Skinned meshes: one entry per vertex, and per bone its name and the matrix
    // from the mesh's bind space into the bone's own space.
    std::vector<SkinWeights> skin;
    std::vector<std::string> joint_names;
    std::vector<mat4> inverse_bind;
    // Coarser in turn (falling `below`); empty: drawn whole at every size.
    std::vector<MeshLod> lods;

    void recalculate_bounds();
    // The parts to draw where the mesh stands `screen` tall (of the view's height).
    const std::vector<SubMesh>& parts_at(float screen) const;
};

// Procedural shapes, each about the origin with the sizes of a unit primitive:
// box 1 x 1 x 1, sphere diameter 1, capsule height 2 and diameter 1 (along Y),
// cylinder height 2 and diameter 1 (along Y), plane 10 x 10 (facing +Y), quad
// 1 x 1 (facing -Z, toward a camera looking along +Z).
Mesh make_box();
Mesh make_sphere(int rings = 16, int segments = 24);
Mesh make_capsule(int rings = 8, int segments = 24);
Mesh make_cylinder(int segments = 24);
Mesh make_plane(int cells = 10);
Mesh make_quad();

class HeightField;
// The field's triangles with smooth normals; uv runs 0..1 over the grid. Empty
// when the field is unusable.
Mesh make_height_field(const HeightField& field);

// Reads OBJ text (v, vt, vn, f with polygons fanned into triangles; negative
// indices allowed). Coordinates are taken as the engine's frame, face order as
// written. Returns false with a one-line error.
bool parse_obj(std::string_view text, Mesh& out, std::string& error);

// A mesh by name: "box", "sphere", "capsule", "cylinder", "plane", "quad", a
// file under content/meshes/ (".obj" may be left off), or "FILE.glb#NODE": the
// mesh of node NODE of the model content/models/FILE.glb (engine/render/model_data.h).
// Cached; null with a log line when there is no such mesh.
std::shared_ptr<const Mesh> get_mesh(std::string_view name);

}  // namespace engine
