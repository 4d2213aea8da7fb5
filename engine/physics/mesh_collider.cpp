/*
 * Turns mesh data into a Bullet shape, either a static triangle mesh or a convex hull. Building
 * starts by gathering points and indices: explicit arrays win, then a mesh name set on the
 * collider, then the name read from a MeshRenderer on the same object. The points are then
 * multiplied by the object's scale and handed to Bullet. A failure while gathering is logged and
 * yields no shape. A separate numeric key summarises the collider's fields, so that a change can
 * be noticed without building anything.
 */
#include "engine/physics/mesh_collider.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <functional>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"

namespace engine {

namespace {

// Bullet's mesh shape only points at its triangles; this one keeps them.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};
// TriangleStore comes first among the bases so that the triangles exist before Bullet's
// constructor reads them and outlive its destructor.
class OwnedMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> t)
        : TriangleStore{std::move(t)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

// Two triangles over the four corners, both facing the same way.
void add_quad(std::vector<int>& idx, int a, int b, int c, int d) { idx.insert(idx.end(), {a, d, c, a, c, b}); }

// The built-in meshes, with the sizes of the renderer's primitives.
bool builtin(const std::string& name, std::vector<vec3>& pts, std::vector<int>& idx) {
    if (name == "plane") {
        pts = {{-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, {-5.f, 0.f, 5.f}};
        add_quad(idx, 0, 1, 2, 3);
        return true;
    }
    if (name == "quad") {
        pts = {{-0.5f, -0.5f, 0.f}, {0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {-0.5f, 0.5f, 0.f}};
        add_quad(idx, 0, 1, 2, 3);
        return true;
    }
    if (name == "box") {
        // The bits of i pick the signs of x, y and z: corner 5 (binary 101) is (0.5, -0.5, 0.5).
        // The faces below rely on this numbering to wind outward.
        for (int i = 0; i < 8; ++i)
            pts.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        add_quad(idx, 0, 1, 3, 2);  // -Z
        add_quad(idx, 4, 6, 7, 5);  // +Z
        add_quad(idx, 0, 4, 5, 1);  // -Y
        add_quad(idx, 2, 3, 7, 6);  // +Y
        add_quad(idx, 0, 2, 6, 4);  // -X
        add_quad(idx, 1, 5, 7, 3);  // +X
        return true;
    }
    return false;
}

}  // namespace

std::string MeshCollider::source_name() const {
    if (!mesh.empty()) return mesh;
    // Like a mesh filter: the shape the object is drawn with.
    for (auto& c : game_object().components()) {
        if (c.get() == this || c->type_name() != "MeshRenderer") continue;
        if (const FieldInfo* f = c->type().find_field("mesh")) {
            // Reads the name through the saved form of the field, so this code needs no
            // MeshRenderer header. A value that is not a string is passed over and the search goes
            // on.
            nlohmann::json j = f->save(*c);
            if (j.is_string()) return j.get<std::string>();
        }
    }
    return {};
}

bool MeshCollider::mesh_data(std::vector<vec3>& points, std::vector<int>& indices) const {
    points.clear();
    indices.clear();
    const std::string who = "MeshCollider on '" + game_object().name() + "': ";
    // Either array being filled selects explicit data, so vertices without triangles fail here and
    // do not fall back to a named mesh.
    if (!vertices.empty() || !triangles.empty()) {
        if (triangles.empty() || triangles.size() % 3 != 0) {
            log_error(who + "triangles must be three vertex indices each");
            return false;
        }
        for (int i : triangles) {
            // The sign is tested before the cast, which would turn -1 into a huge index. With 4
            // vertices, 0 to 3 pass.
            if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
                log_error(who + "triangle index " + std::to_string(i) + " is not a vertex");
                return false;
            }
        }
        points = vertices;
        indices = triangles;
        return true;
    }
    std::string name = source_name();
    if (builtin(name, points, indices)) return true;
    log_error(who + (name.empty() ? std::string("no mesh (name one, or give vertices and triangles)")
                                  : "no mesh data for '" + name + "' (plane, box, quad, or vertices and triangles)"));
    return false;
}

// The hash is cut into 16-bit pieces because a float holds whole numbers exactly only up to 2^24.
Collider::ShapeKey MeshCollider::shape_key() const {
    std::uint64_t h = std::hash<std::string>{}(mesh);  // 32 bits wide on 32-bit processors
    return {convex ? 1.f : 0.f,
            static_cast<float>(vertices.size()),
            static_cast<float>(triangles.size()),
            static_cast<float>(h & 0xffffu),
            static_cast<float>(h >> 16 & 0xffffu),
            static_cast<float>(h >> 32 & 0xffffu),
            static_cast<float>(h >> 48 & 0xffffu),
            0.f};
}

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(const vec3& scale) const {
    std::vector<vec3> pts;
    std::vector<int> idx;
    if (!mesh_data(pts, idx)) return nullptr;
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Scale goes into the points themselves. Passing false puts off the bounds update, which
        // is done once after the margin is set because the bounds include it.
        for (const vec3& p : pts) hull->addPoint(detail::bt(p * scale), false);
        // Bullet pads a hull by its margin; keep the pad thin so the surface is where the mesh is.
        hull->setMargin(0.01f);
        hull->recalcLocalAabb();
        return hull;
    }
    auto tris = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        auto at = [&](std::size_t k) { return detail::bt(pts[static_cast<std::size_t>(idx[i + k])] * scale); };
        tris->addTriangle(at(0), at(1), at(2));
    }
    return std::make_unique<OwnedMeshShape>(std::move(tris));
}

VARNOK_REGISTER(MeshCollider) {
    reg.field("mesh", &MeshCollider::mesh)
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("convex", &MeshCollider::convex)
        .field<bool>("is_trigger", &Collider::is_trigger);
}

}  // namespace engine
