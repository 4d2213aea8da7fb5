/*
 * Builds triangle meshes from formulas for the simple shapes, from a height field's samples and
 * from OBJ text. The box, sphere, capsule and cylinder end in finish, which turns their triangles
 * outward and sets the bounds, so their builders need not care about winding. The plane, the quad
 * and the height field set their own order and skip that step. get_mesh maps a name to a builder,
 * a model's mesh or a file, and keeps the answer, failures included, in a cache behind a lock.
 */
#include "engine/render/mesh.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/content.h"
#include "engine/core/height_field.h"
#include "engine/core/log.h"
#include "engine/render/model_data.h"

namespace engine {

// Each level whose `below` is above `screen` replaces the one before, so the last match wins. This
// needs `lods` sorted with `below` falling: with levels at 0.4 and 0.1, a height of 0.2 gives the
// first and 0.05 the second. At 0.4 or more the full parts are returned. The result refers into
// this mesh and must not outlive it.
const std::vector<SubMesh>& Mesh::parts_at(float screen) const {
    const std::vector<SubMesh>* out = &parts;
    for (const MeshLod& l : lods)
        if (screen < l.below) out = &l.parts;
    return *out;
}

// Must be called again after positions change. A vertex that no triangle uses still counts.
void Mesh::recalculate_bounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    bounds.min = bounds.max = vertices[0].position;
    for (auto& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

namespace {

constexpr float kPi = 3.14159265358979f;

void add_triangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The shapes below are convex about the origin, so each triangle can be turned
// to face away from it; degenerate triangles at the poles are dropped.
void orient_outward(Mesh& m) {
    std::vector<std::uint32_t> kept;
    kept.reserve(m.indices.size());
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
        vec3 n = glm::cross(pb - pa, pc - pa);
        // The cross product is as long as twice the triangle's area, so this drops triangles whose
        // doubled area is below 1e-6. Their normal has no usable direction for the test below.
        if (glm::dot(n, n) < 1e-12f) continue;
        // The centroid stands in for the outward direction. A negative dot means the face looks
        // inward, and swapping two corners reverses it.
        if (glm::dot(n, (pa + pb + pc) / 3.f) < 0.f) std::swap(b, c);
        kept.insert(kept.end(), {a, b, c});
    }
    m.indices = std::move(kept);
}

// Rows of vertices around the Y axis joined into quads; row r has segments + 1
// vertices (the seam is doubled for its texture coordinates).
void join_rows(Mesh& m, std::uint32_t first, int rows, int segments) {
    // With 24 segments a row holds 25 vertices, so row 2, segment 3 is first + 2 * 25 + 3 = first
    // + 53.
    auto at = [&](int r, int s) { return first + static_cast<std::uint32_t>(r * (segments + 1) + s); };
    // `rows` rows of vertices make rows - 1 bands of quads; a single row makes nothing.
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            add_triangle(m, at(r, s), at(r + 1, s), at(r + 1, s + 1));
            add_triangle(m, at(r, s), at(r + 1, s + 1), at(r, s + 1));
        }
    }
}

void add_ring(Mesh& m, float y, float radius, vec3 normal_scale, float normal_y, float v, int segments) {
    // Runs up to and including `segments`: the last vertex lies where the first does but has u = 1
    // instead of 0, so the texture does not run backwards over the last quad.
    for (int s = 0; s <= segments; ++s) {
        float phi = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float cx = std::cos(phi), cz = std::sin(phi);
        MeshVertex vx;
        vx.position = {cx * radius, y, cz * radius};
        // The sphere passes the sine and cosine of its angle here, the cylinder 1 and 0 for a
        // purely sideways normal. Both being zero would leave nothing to normalise.
        vx.normal = glm::normalize(vec3{cx * normal_scale.x, normal_y, cz * normal_scale.z});
        vx.uv = {static_cast<float>(s) / static_cast<float>(segments), v};
        m.vertices.push_back(vx);
    }
}

// Only for shapes convex about the origin. For a flat shape through the origin the centroid test
// in orient_outward gives 0 and decides nothing.
Mesh finish(Mesh m, const char* name) {
    m.name = name;
    orient_outward(m);
    m.recalculate_bounds();
    return m;
}

}  // namespace

Mesh make_box() {
    Mesh m;
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& n : normals) {
        // u and v span the face. Crossing kUp with a top or bottom normal would give zero, so
        // those two faces take X instead.
        vec3 u = std::abs(n.y) > 0.5f ? vec3{1, 0, 0} : glm::normalize(glm::cross(kUp, n));
        vec3 v = glm::cross(n, u);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        const vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Each face has four vertices of its own, 24 in all, because a shared corner could not
        // hold three different normals.
        for (const vec2& c : corners) {
            MeshVertex vx;
            vx.position = n * 0.5f + u * (c.x - 0.5f) + v * (c.y - 0.5f);
            vx.normal = n;
            vx.uv = c;
            m.vertices.push_back(vx);
        }
        add_triangle(m, base, base + 1, base + 2);
        add_triangle(m, base, base + 2, base + 3);
    }
    return finish(std::move(m), "box");
}

Mesh make_sphere(int rings, int segments) {
    Mesh m;
    // Rows run from the top pole (theta 0) to the bottom one (theta pi). The radius there is about
    // 0, so one triangle of each quad at a pole has no area and finish drops it.
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        float sy = std::cos(theta), sr = std::sin(theta);
        add_ring(m, 0.5f * sy, 0.5f * sr, vec3{sr}, sy, 1.f - static_cast<float>(r) / static_cast<float>(rings),
                 segments);
    }
    join_rows(m, 0, rings + 1, segments);
    return finish(std::move(m), "sphere");
}

Mesh make_capsule(int rings, int segments) {
    Mesh m;
    // A hemisphere of radius 0.5 on each end of a straight part 1 high.
    int rows = 0;
    // With 8 rings the first half covers steps 0..8, or 0 to 90 degrees, and the second 8..16, or
    // 90 to 180. The equator is laid down twice, at y = 0.5 and y = -0.5, and joining those two
    // rows makes the straight part.
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r <= rings; ++r) {
            float theta = 0.5f * kPi * static_cast<float>(r + half * rings) / static_cast<float>(rings);
            float sy = std::cos(theta), sr = std::sin(theta);
            float y = 0.5f * sy + (half == 0 ? 0.5f : -0.5f);
            // v follows height, not angle: y = 1 gives 1, y = 0.5 gives 0.75 and y = -1 gives 0.
            add_ring(m, y, 0.5f * sr, vec3{sr}, sy, (y + 1.f) * 0.5f, segments);
            ++rows;
        }
    }
    join_rows(m, 0, rows, segments);
    return finish(std::move(m), "capsule");
}

Mesh make_cylinder(int segments) {
    Mesh m;
    add_ring(m, 1.f, 0.5f, vec3{1.f}, 0.f, 1.f, segments);
    add_ring(m, -1.f, 0.5f, vec3{1.f}, 0.f, 0.f, segments);
    join_rows(m, 0, 2, segments);
    for (float side : {1.f, -1.f}) {
        // The caps need vertices of their own, since the side's rings carry sideways normals. Both
        // fans are written in the same order, and orient_outward turns the one that faces inward.
        auto center = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({{0.f, side, 0.f}, {0.f, side, 0.f}, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            vec2 c{std::cos(phi), std::sin(phi)};
            m.vertices.push_back({{c.x * 0.5f, side, c.y * 0.5f}, {0.f, side, 0.f}, c * 0.5f + 0.5f});
        }
        for (int s = 0; s < segments; ++s)
            add_triangle(m, center, center + 1 + static_cast<std::uint32_t>(s), center + 2 + static_cast<std::uint32_t>(s));
    }
    return finish(std::move(m), "cylinder");
}

Mesh make_plane(int cells) {
    Mesh m;
    // 10 cells a side make 11 x 11 = 121 vertices and 200 triangles. The plane stays 10 x 10
    // whatever the count.
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            vec2 t{static_cast<float>(x) / static_cast<float>(cells), static_cast<float>(z) / static_cast<float>(cells)};
            m.vertices.push_back({{(t.x - 0.5f) * 10.f, 0.f, (t.y - 0.5f) * 10.f}, kUp, t});
        }
    }
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // cross((0,0,1), (1,0,1)) = +Y: these two face up.
            add_triangle(m, at(x, z), at(x, z + 1), at(x + 1, z + 1));
            add_triangle(m, at(x, z), at(x + 1, z + 1), at(x + 1, z));
        }
    }
    m.name = "plane";
    m.recalculate_bounds();
    return m;
}

Mesh make_quad() {
    Mesh m;
    const vec3 n{0.f, 0.f, -1.f};
    m.vertices = {{{-0.5f, -0.5f, 0.f}, n, {0.f, 0.f}},
                  {{-0.5f, 0.5f, 0.f}, n, {0.f, 1.f}},
                  {{0.5f, 0.5f, 0.f}, n, {1.f, 1.f}},
                  {{0.5f, -0.5f, 0.f}, n, {1.f, 0.f}}};
    // cross((0,1,0), (1,1,0)) = -Z: toward the viewer.
    m.indices = {0, 1, 2, 0, 2, 3};
    m.name = "quad";
    m.recalculate_bounds();
    return m;
}

Mesh make_height_field(const HeightField& field) {
    Mesh m;
    m.name = "height_field";
    std::vector<vec3> points;
    std::vector<int> tris;
    field.triangles(points, tris);
    // Returns before the divisions by columns - 1 and rows - 1 below; the empty mesh still has its
    // name.
    if (points.empty()) return m;
    m.vertices.resize(points.size());
    const float last_c = static_cast<float>(field.columns - 1), last_r = static_cast<float>(field.rows - 1);
    for (int r = 0; r < field.rows; ++r) {
        for (int c = 0; c < field.columns; ++c) {
            const int i = r * field.columns + c;
            // Central differences (one-sided at the border) give the slope at the sample.
            const vec3 dx = points[static_cast<std::size_t>(r * field.columns + std::min(c + 1, field.columns - 1))] -
                            points[static_cast<std::size_t>(r * field.columns + std::max(c - 1, 0))];
            const vec3 dz = points[static_cast<std::size_t>(std::min(r + 1, field.rows - 1) * field.columns + c)] -
                            points[static_cast<std::size_t>(std::max(r - 1, 0) * field.columns + c)];
            MeshVertex& v = m.vertices[static_cast<std::size_t>(i)];
            v.position = points[static_cast<std::size_t>(i)];
            // In this order the product points up on level ground: (0,0,1) x (1,0,0) = (0,1,0).
            // Inner samples span two cells and border ones a single cell, but normalising removes
            // the difference in length.
            v.normal = glm::normalize(glm::cross(dz, dx));
            v.uv = {static_cast<float>(c) / last_c, static_cast<float>(r) / last_r};
        }
    }
    m.indices.assign(tris.begin(), tris.end());
    m.recalculate_bounds();
    return m;
}

// ---- OBJ ------------------------------------------------------------------------

namespace {

bool read_floats(std::istringstream& in, float* out, int n) {
    for (int i = 0; i < n; ++i)
        if (!(in >> out[i])) return false;
    return true;
}

// "7", "7/2", "7//3", "7/2/3"; 0 = absent. Negative values count from the end.
bool parse_face_index(std::string_view token, int counts[3], int out[3]) {
    // The slots are position, texture coordinate and normal, and `counts` says how many of each
    // have been read. With 5 positions, -1 becomes 5 - 1 + 1 = 5, the latest, and -5 becomes 1.
    // Zero, an index beyond the count or stray characters refuse the token.
    out[0] = out[1] = out[2] = 0;
    for (int part = 0; part < 3 && !token.empty(); ++part) {
        std::size_t slash = token.find('/');
        std::string_view piece = token.substr(0, slash);
        if (!piece.empty()) {
            int v = 0;
            auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
            if (ec != std::errc{} || p != piece.data() + piece.size() || v == 0) return false;
            if (v < 0) v = counts[part] + v + 1;
            if (v < 1 || v > counts[part]) return false;
            out[part] = v;
        }
        if (slash == std::string_view::npos) break;
        token.remove_prefix(slash + 1);
    }
    return out[0] != 0;
}

}  // namespace

bool parse_obj(std::string_view text, Mesh& out, std::string& error) {
    std::vector<vec3> positions, normals;
    std::vector<vec2> uvs;
    // Corners that agree in all three indices share one output vertex, while "7/1" and "7/2"
    // become two vertices at the same place.
    std::map<std::tuple<int, int, int>, std::uint32_t> known;
    // Runs parallel to out.vertices, so each vertex added must push an entry here too.
    std::vector<bool> needs_normal;
    out.vertices.clear();
    out.indices.clear();
    std::istringstream lines{std::string(text)};
    std::string line;
    int line_no = 0;
    while (std::getline(lines, line)) {
        ++line_no;
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind) || kind[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(line_no) + ": " + what;
            return false;
        };
        float f[3] = {0, 0, 0};
        if (kind == "v") {
            if (!read_floats(in, f, 3)) return fail("a vertex needs three numbers");
            positions.push_back({f[0], f[1], f[2]});
        } else if (kind == "vt") {
            if (!read_floats(in, f, 2)) return fail("a texture coordinate needs two numbers");
            uvs.push_back({f[0], f[1]});
        } else if (kind == "vn") {
            if (!read_floats(in, f, 3)) return fail("a normal needs three numbers");
            normals.push_back(glm::normalize(vec3{f[0], f[1], f[2]}));
        } else if (kind == "f") {
            // Counted anew at each face, so a face can refer just to data above it and negative
            // indices count back from this line.
            int counts[3] = {static_cast<int>(positions.size()), static_cast<int>(uvs.size()),
                             static_cast<int>(normals.size())};
            std::vector<std::uint32_t> face;
            std::string token;
            while (in >> token) {
                int idx[3];
                if (!parse_face_index(token, counts, idx)) return fail("bad face index '" + token + "'");
                auto key = std::make_tuple(idx[0], idx[1], idx[2]);
                auto it = known.find(key);
                if (it == known.end()) {
                    MeshVertex v;
                    v.position = positions[static_cast<std::size_t>(idx[0] - 1)];
                    if (idx[1]) v.uv = uvs[static_cast<std::size_t>(idx[1] - 1)];
                    if (idx[2]) v.normal = normals[static_cast<std::size_t>(idx[2] - 1)];
                    needs_normal.push_back(idx[2] == 0);
                    it = known.emplace(key, static_cast<std::uint32_t>(out.vertices.size())).first;
                    out.vertices.push_back(v);
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) return fail("a face needs at least three vertices");
            // A fan from the first corner: corners 0 1 2 3 give 0 1 2 and 0 2 3.
            for (std::size_t i = 1; i + 1 < face.size(); ++i) add_triangle(out, face[0], face[i], face[i + 1]);
        }
        // Groups, objects, materials and smoothing groups are not needed.
    }
    if (out.indices.empty()) {
        error = "no faces";
        return false;
    }
    // Vertices without a normal get the area-weighted normal of their faces.
    std::vector<vec3> sum(out.vertices.size(), vec3{0.f});
    // The cross product is left unnormalised, since its length, twice the area, is the weight.
    for (std::size_t i = 0; i < out.indices.size(); i += 3) {
        auto a = out.indices[i], b = out.indices[i + 1], c = out.indices[i + 2];
        vec3 n = glm::cross(out.vertices[b].position - out.vertices[a].position,
                            out.vertices[c].position - out.vertices[a].position);
        for (auto k : {a, b, c}) sum[k] += n;
    }
    // A vertex whose sum is zero keeps the default normal (0, 1, 0), as a zero vector cannot be
    // normalised.
    for (std::size_t i = 0; i < out.vertices.size(); ++i)
        if (needs_normal[i] && glm::dot(sum[i], sum[i]) > 0.f) out.vertices[i].normal = glm::normalize(sum[i]);
    out.recalculate_bounds();
    return true;
}

std::shared_ptr<const Mesh> get_mesh(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    // Held through the whole load, so two threads asking for one name load it once. The mutex is
    // not recursive: nothing called below may call get_mesh. For a model, get_model's lock is
    // taken inside this one.
    std::lock_guard lock(mutex);
    // The key is the name as given, so "crate" and "crate.obj" are two entries with a mesh each.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (name.find(".glb#") != std::string_view::npos) {
        auto model_mesh = get_model_mesh(name);
        cache.emplace(std::string(name), model_mesh);
        return model_mesh;
    }
    // An empty name matches no branch below and gives null without a log line.
    std::shared_ptr<Mesh> mesh;
    if (name == "box") mesh = std::make_shared<Mesh>(make_box());
    else if (name == "sphere") mesh = std::make_shared<Mesh>(make_sphere());
    else if (name == "capsule") mesh = std::make_shared<Mesh>(make_capsule());
    else if (name == "cylinder") mesh = std::make_shared<Mesh>(make_cylinder());
    else if (name == "plane") mesh = std::make_shared<Mesh>(make_plane());
    else if (name == "quad") mesh = std::make_shared<Mesh>(make_quad());
    else if (!name.empty()) {
        std::string file(name);
        if (!file.ends_with(".obj")) file += ".obj";
        file = "meshes/" + file;
        std::string text;
        if (read_content(file, text) != ContentRead::ok) {
            log_error("mesh '" + std::string(name) + "' not found (" + content_path(file) + ")");
        } else {
            mesh = std::make_shared<Mesh>();
            std::string error;
            if (parse_obj(text, *mesh, error)) {
                mesh->name = std::string(name);
            } else {
                log_error("mesh '" + content_path(file) + "': " + error);
                // parse_obj may have filled part of the mesh before it failed; dropping it gives
                // the caller null, not half a shape.
                mesh.reset();
            }
        }
    }
    // A missing mesh is remembered too, so it is reported once.
    cache.emplace(std::string(name), mesh);
    return mesh;
}

}  // namespace engine
