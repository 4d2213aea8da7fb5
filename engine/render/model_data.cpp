/*
 * Turns the bytes of a .glb into a ModelData and mirrors X on the way to the engine's frame.
 * get_model looks in a cache behind a mutex, reads the file and calls parse_glb, where tinygltf
 * parses the container and a Reader converts the result. The Reader's order matters, as later
 * steps use earlier ones: nodes, parents, roots, meshes with their materials and skins, then
 * animations. A fault in the structure refuses the whole model, while a picture that fails costs
 * just its texture. Clips, meshes and memory figures are then drawn from the finished data.
 */
#include "engine/render/model_data.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>
#include <meshoptimizer.h>
#include <mutex>
#include <set>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// glTF's right-handed frame to the engine's left-handed one: X mirrored.
vec3 mirror(vec3 v) { return {-v.x, v.y, v.z}; }
// A rotation axis mirrors the opposite way to a point: x stays, y and z change sign. A quarter
// turn about +Y, which takes +Z to +X, becomes one about -Y, which takes +Z to -X.
quat mirror(quat q) { return {q.w, q.x, -q.y, -q.z}; }
// flip is its own inverse, so this is a change of basis: a mirrored point is turned back,
// transformed by m and mirrored again. A translation of (2, 0, 0) becomes (-2, 0, 0).
mat4 mirror(const mat4& m) {
    const mat4 flip = glm::scale(mat4(1.f), vec3{-1.f, 1.f, 1.f});
    return flip * m * flip;
}

// Only what the .glb holds is read: a model never reaches for other files.
bool no_file_exists(const std::string&, void*) { return false; }
std::string same_path(const std::string& path, void*) { return path; }
bool no_file_read(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    // Appended, not assigned, so an earlier message stays in front.
    if (err) *err += "external file '" + path + "' is not read (a .glb must hold its buffers and pictures)";
    return false;
}
bool no_file_write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Pictures are kept encoded; the engine's own decoder reads them, so a picture
// it cannot read falls back to its colour instead of refusing the model.
bool keep_encoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                  int size, void*) {
    // A negative size copies nothing. The dimensions stay 0 because nothing is decoded yet;
    // Reader::texture later hands these bytes to decode_picture.
    image->image.assign(bytes, bytes + std::max(size, 0));
    image->width = image->height = 0;
    return true;
}

// Converts one parsed glTF model, once: read appends to the ModelData it is given, which must
// start empty. Textures and materials are cached by their glTF index, so the meshes of a model
// share them.
class Reader {
public:
    Reader(const tinygltf::Model& m, std::string name) : m_(m), name_(std::move(name)) {}

    bool read(ModelData& out, std::string& error) {
        out.name = name_;
        // Nodes keep their glTF indices, so child lists, joints and animation channels can use the
        // file's numbers as they are. All names are read here, before the steps that need them.
        out.nodes.resize(m_.nodes.size());
        for (std::size_t i = 0; i < m_.nodes.size(); ++i) {
            if (!read_node(static_cast<int>(i), out.nodes[i], error)) return false;
        }
        // Parents, and a tree without cycles (a node has at most one parent).
        for (std::size_t i = 0; i < m_.nodes.size(); ++i) {
            for (int c : m_.nodes[i].children) {
                // Parents start at -1, so a child that already has one, or is listed twice, is
                // caught here along with one out of range or equal to its own parent.
                if (c < 0 || static_cast<std::size_t>(c) >= out.nodes.size() || out.nodes[c].parent != -1 ||
                    c == static_cast<int>(i))
                    return fail(error, "node " + std::to_string(i) + " has a bad child " + std::to_string(c));
                out.nodes[c].parent = static_cast<int>(i);
                out.nodes[i].children.push_back(c);
            }
        }
        for (std::size_t i = 0; i < out.nodes.size(); ++i) {
            // In a tree, the way up from a node has fewer steps than there are nodes. More steps
            // than nodes mean a loop, such as A under B and B under A, where the walk would not
            // reach -1.
            int steps = 0;
            for (int p = out.nodes[i].parent; p != -1; p = out.nodes[p].parent)
                if (++steps > static_cast<int>(out.nodes.size())) return fail(error, "the node tree has a cycle");
        }
        // Without a default scene the first one is used, and if that does not exist either, each
        // node without a parent is a root. Nodes a scene lists although they have a parent are
        // skipped, since they belong below it.
        int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
        if (static_cast<std::size_t>(scene) < m_.scenes.size()) {
            for (int n : m_.scenes[scene].nodes)
                if (n >= 0 && static_cast<std::size_t>(n) < out.nodes.size() && out.nodes[n].parent == -1)
                    out.roots.push_back(n);
        } else {
            for (std::size_t i = 0; i < out.nodes.size(); ++i)
                if (out.nodes[i].parent == -1) out.roots.push_back(static_cast<int>(i));
        }
        for (const auto& node : out.nodes) {
            // Names must differ among the children of a node: Model finds a child object by its
            // name under the parent and path_below builds paths from names, so two equal ones
            // would fall together.
            std::set<std::string> names;
            for (int c : node.children)
                if (!names.insert(out.nodes[c].name).second)
                    return fail(error, "two children of node '" + node.name + "' are named '" + out.nodes[c].name + "'");
        }
        for (std::size_t i = 0; i < m_.nodes.size(); ++i) {
            const auto& n = m_.nodes[i];
            if (n.mesh < 0) continue;
            if (static_cast<std::size_t>(n.mesh) >= m_.meshes.size()) return fail(error, "node '" + out.nodes[i].name + "' has a bad mesh");
            // Two nodes that use the same glTF mesh get a Mesh each, because joint names and bind
            // matrices come from the node's skin.
            auto mesh = std::make_shared<Mesh>();
            mesh->name = name_ + "#" + out.nodes[i].name;
            if (!read_mesh(m_.meshes[n.mesh], *mesh, error)) return fail(error, "mesh of node '" + out.nodes[i].name + "': " + error);
            if (n.skin >= 0 && !read_skin(n.skin, out, *mesh, error))
                return fail(error, "skin of node '" + out.nodes[i].name + "': " + error);
            out.nodes[i].mesh = std::move(mesh);
        }
        for (const auto& a : m_.animations) {
            ModelAnimation anim;
            // An unnamed animation is named after its place in the list: the third becomes
            // "animation2".
            anim.name = a.name.empty() ? "animation" + std::to_string(out.animations.size()) : a.name;
            if (!read_animation(a, out, anim, error)) return fail(error, "animation '" + anim.name + "': " + error);
            out.animations.push_back(std::move(anim));
        }
        return true;
    }

private:
    // Returns false so that a check can end in one statement. `text` is a copy, so a caller may
    // build it out of `error` itself.
    static bool fail(std::string& error, std::string text) {
        error = std::move(text);
        return false;
    }

    bool read_node(int index, ModelNode& out, std::string& error) {
        const auto& n = m_.nodes[static_cast<std::size_t>(index)];
        out.name = n.name.empty() ? "node" + std::to_string(index) : n.name;
        // A matrix takes the place of separate parts. It is stored column by column, as in glm:
        // number 12 is m[3][0], the X of the translation. Skew and perspective are split off and
        // dropped.
        if (n.matrix.size() == 16) {
            mat4 m;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[static_cast<std::size_t>(c * 4 + r)]);
            m = mirror(m);
            vec3 skew;
            vec4 perspective;
            if (!glm::decompose(m, out.scale, out.rotation, out.position, skew, perspective))
                return fail(error, "node '" + out.name + "' has a matrix that is not a pose");
            return true;
        }
        // A part the node lacks keeps the default it has in ModelNode.
        if (n.translation.size() == 3)
            out.position = mirror(vec3{n.translation[0], n.translation[1], n.translation[2]});
        // glTF writes a quaternion as x, y, z, w, while this constructor takes w first, so element
        // 3 leads.
        if (n.rotation.size() == 4)
            out.rotation = glm::normalize(mirror(quat{static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])}));
        // Scale needs no mirroring: flipping X before and after a scale along the axes gives the
        // same scale.
        if (n.scale.size() == 3) out.scale = vec3{n.scale[0], n.scale[1], n.scale[2]};
        return true;
    }

    // Accessor `index` as `count` elements of `comps` floats (normalised integers
    // scaled to 0..1, plain integers as they are).
    bool floats(int index, int comps, std::vector<float>& out, std::size_t& count, std::string& error) const {
        // On success `out` holds count * comps numbers, packed with no stride between elements. On
        // failure `out` and `count` may already have changed.
        if (index < 0 || static_cast<std::size_t>(index) >= m_.accessors.size()) return fail(error, "a bad accessor");
        const auto& a = m_.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) return fail(error, "sparse accessors are not read");
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != comps)
            return fail(error, "accessor " + std::to_string(index) + " has " +
                                   std::to_string(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type))) +
                                   " components, not " + std::to_string(comps));
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_.bufferViews.size())
            return fail(error, "accessor " + std::to_string(index) + " has no buffer view");
        const auto& view = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= m_.buffers.size())
            return fail(error, "a bad buffer");
        const auto& buffer = m_.buffers[static_cast<std::size_t>(view.buffer)].data;
        int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (size <= 0) return fail(error, "accessor " + std::to_string(index) + " has a bad component type");
        std::size_t element = static_cast<std::size_t>(size) * static_cast<std::size_t>(comps);
        // A stride of 0 means tightly packed: positions of three floats then follow each other
        // every 12 bytes.
        std::size_t stride = view.byteStride ? view.byteStride : element;
        count = a.count;
        if (count == 0) return fail(error, "accessor " + std::to_string(index) + " is empty");
        std::size_t begin = view.byteOffset + a.byteOffset;
        // The last element needs its own bytes but not a whole stride: 10 positions of 12 bytes at
        // a stride of 32 take 32 * 9 + 12 = 300 bytes.
        std::size_t end = begin + stride * (count - 1) + element;
        // The view is held against its buffer and the accessor against its view. More than 2^26
        // elements, about 67 million, are refused as well.
        if (stride < element || view.byteOffset + view.byteLength > buffer.size() ||
            a.byteOffset + stride * (count - 1) + element > view.byteLength || end > buffer.size() ||
            count > (std::size_t{1} << 26))
            return fail(error, "accessor " + std::to_string(index) + " reaches outside its buffer");
        out.resize(count * static_cast<std::size_t>(comps));
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = buffer.data() + begin + i * stride;
            for (int c = 0; c < comps; ++c) {
                // The wider types below are read with memcpy, since the bytes need not be aligned
                // for them.
                const std::uint8_t* q = p + static_cast<std::size_t>(c * size);
                float v = 0.f;
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *q / (a.normalized ? 255.f : 1.f); break;
                    case TINYGLTF_COMPONENT_TYPE_BYTE: {
                        auto s = static_cast<std::int8_t>(*q);
                        // A signed byte goes down to -128, and -128 / 127 lies just below -1,
                        // hence the clamp. The 16-bit case does the same for -32768.
                        v = a.normalized ? std::max(s / 127.f, -1.f) : s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        std::uint16_t s;
                        std::memcpy(&s, q, 2);
                        v = s / (a.normalized ? 65535.f : 1.f);
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        std::int16_t s;
                        std::memcpy(&s, q, 2);
                        v = a.normalized ? std::max(s / 32767.f, -1.f) : s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                        std::uint32_t s;
                        std::memcpy(&s, q, 4);
                        // Exact just up to 2^24, which is why indices of this type go through
                        // floats_as_u32.
                        v = static_cast<float>(s);
                        break;
                    }
                    default: return fail(error, "accessor " + std::to_string(index) + " has a bad component type");
                }
                // Comparisons with NaN are false, so one let through here would slip past the
                // range checks on joints and key times.
                if (!std::isfinite(v)) return fail(error, "accessor " + std::to_string(index) + " holds a non-finite number");
                out[i * static_cast<std::size_t>(comps) + static_cast<std::size_t>(c)] = v;
            }
        }
        return true;
    }

    bool indices(int index, std::vector<std::uint32_t>& out, std::string& error) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_.accessors.size()) return fail(error, "bad indices");
        const auto& a = m_.accessors[static_cast<std::size_t>(index)];
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            return fail(error, "indices must be unsigned integers");
        std::vector<float> f;
        std::size_t count = 0;
        if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            // Read as bytes: 32-bit indices do not all fit a float exactly.
            if (!floats_as_u32(a, out, error)) return false;
            return true;
        }
        // Bytes and 16-bit values survive the trip through float unchanged: 65535 is far below
        // 2^24.
        if (!floats(index, 1, f, count, error)) return false;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint32_t>(f[i]);
        return true;
    }

    bool floats_as_u32(const tinygltf::Accessor& a, std::vector<std::uint32_t>& out, std::string& error) const {
        // The same rules as in floats, for one 4-byte integer an element. This accessor has not
        // been through floats, so view and buffer are checked again here.
        if (a.sparse.isSparse || a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
            static_cast<std::size_t>(a.bufferView) >= m_.bufferViews.size())
            return fail(error, "bad indices");
        const auto& view = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= m_.buffers.size()) return fail(error, "a bad buffer");
        const auto& buffer = m_.buffers[static_cast<std::size_t>(view.buffer)].data;
        std::size_t stride = view.byteStride ? view.byteStride : 4;
        if (a.count == 0 || stride < 4 || view.byteOffset + view.byteLength > buffer.size() ||
            a.byteOffset + stride * (a.count - 1) + 4 > view.byteLength || a.count > (std::size_t{1} << 26))
            return fail(error, "indices reach outside their buffer");
        // The bytes are copied as they stand. glTF data is little-endian, so this relies on a
        // little-endian machine.
        out.resize(a.count);
        for (std::size_t i = 0; i < a.count; ++i)
            std::memcpy(&out[i], buffer.data() + view.byteOffset + a.byteOffset + i * stride, 4);
        return true;
    }

    // Returns -1 for an absent attribute, an index that floats refuses, so a missing POSITION
    // becomes an error with no check of its own.
    int attribute(const tinygltf::Primitive& p, const char* name) const {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    }

    bool read_mesh(const tinygltf::Mesh& gm, Mesh& mesh, std::string& error) {
        // Every primitive is appended to the mesh's shared arrays, with a SubMesh recording its
        // run of indices. The skin list must match the vertices one to one over the whole mesh, so
        // if one primitive is skinned all must be; this is found out before any is read.
        bool any_skin = false;
        for (const auto& p : gm.primitives) any_skin |= attribute(p, "JOINTS_0") >= 0;
        for (const auto& p : gm.primitives) {
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return fail(error, "only triangles are drawn");
            std::vector<float> pos, nrm, uv, joints, weights;
            std::size_t count = 0, n = 0;
            if (!floats(attribute(p, "POSITION"), 3, pos, count, error)) return fail(error, "POSITION: " + error);
            // If the read works but the counts differ, `error` is still empty and the second
            // message is used. This needs `error` to be empty when read_mesh is entered.
            if (attribute(p, "NORMAL") >= 0 && (!floats(attribute(p, "NORMAL"), 3, nrm, n, error) || n != count))
                return fail(error, "NORMAL: " + (error.empty() ? std::string("a count unlike POSITION's") : error));
            if (attribute(p, "TEXCOORD_0") >= 0 && (!floats(attribute(p, "TEXCOORD_0"), 2, uv, n, error) || n != count))
                return fail(error, "TEXCOORD_0: " + (error.empty() ? std::string("a count unlike POSITION's") : error));
            bool skinned = attribute(p, "JOINTS_0") >= 0;
            if (any_skin != skinned || (skinned && attribute(p, "WEIGHTS_0") < 0))
                return fail(error, "every primitive of a skinned mesh needs JOINTS_0 and WEIGHTS_0");
            if (skinned && (!floats(attribute(p, "JOINTS_0"), 4, joints, n, error) || n != count ||
                            !floats(attribute(p, "WEIGHTS_0"), 4, weights, n, error) || n != count))
                return fail(error, "JOINTS_0/WEIGHTS_0: " + (error.empty() ? std::string("a count unlike POSITION's") : error));
            // A primitive's indices start from 0; base moves them past the vertices already in the
            // mesh.
            auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (std::size_t i = 0; i < count; ++i) {
                MeshVertex v;
                v.position = mirror(vec3{pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
                if (!nrm.empty()) v.normal = mirror(vec3{nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]});
                // glTF's texture origin is the picture's top-left; the engine's its bottom-left.
                if (!uv.empty()) v.uv = vec2{uv[i * 2], 1.f - uv[i * 2 + 1]};
                mesh.vertices.push_back(v);
                if (skinned) {
                    SkinWeights s;
                    vec4 w{weights[i * 4], weights[i * 4 + 1], weights[i * 4 + 2], weights[i * 4 + 3]};
                    // Weights are scaled to sum to 1: 0.6, 0.2, 0, 0 becomes 0.75, 0.25, 0, 0. A
                    // sum near 0 cannot be scaled, so the vertex hangs wholly on the joint in its
                    // first slot.
                    float sum = w.x + w.y + w.z + w.w;
                    s.weights = sum > 1e-6f ? w / sum : vec4{1.f, 0.f, 0.f, 0.f};
                    for (int k = 0; k < 4; ++k) {
                        float j = joints[i * 4 + static_cast<std::size_t>(k)];
                        // Tested before the cast, since a negative float has no defined value as a
                        // byte. read_skin later compares the index with the number of joints the
                        // skin really has.
                        if (j < 0.f || j >= static_cast<float>(kMaxBones)) return fail(error, "a joint index past the skin's bones");
                        s.joints[k] = static_cast<std::uint8_t>(j);
                    }
                    mesh.skin.push_back(s);
                }
            }
            std::vector<std::uint32_t> idx;
            if (p.indices >= 0) {
                if (!indices(p.indices, idx, error)) return false;
            } else {
                // Without indices, each three vertices in a row form a triangle.
                idx.resize(count);
                for (std::size_t i = 0; i < count; ++i) idx[i] = static_cast<std::uint32_t>(i);
            }
            // These checks must come before the cache optimiser and the loop over triangles, which
            // rely on whole triangles and indices in range.
            if (idx.size() % 3 != 0) return fail(error, "an index count that is not whole triangles");
            for (auto i : idx)
                if (i >= count) return fail(error, "an index past the vertices");
            // Vertex-cache order, then the mirror's winding (a swap keeps faces front).
            meshopt_optimizeVertexCache(idx.data(), idx.data(), idx.size(), count);
            SubMesh part;
            part.first_index = static_cast<std::uint32_t>(mesh.indices.size());
            part.index_count = static_cast<std::uint32_t>(idx.size());
            // With a base of 100, the triangle 0 1 2 is stored as 100 102 101. Mirroring X alone
            // would leave cross(b - a, c - a) pointing inward.
            for (std::size_t t = 0; t < idx.size(); t += 3) {
                mesh.indices.push_back(base + idx[t]);
                mesh.indices.push_back(base + idx[t + 2]);
                mesh.indices.push_back(base + idx[t + 1]);
            }
            part.material = material(p.material);
            mesh.parts.push_back(part);
            // Must follow the loop above, as it reads this primitive's triangles back from the
            // mesh.
            if (nrm.empty()) flat_normals(mesh, part, base, count);
        }
        if (mesh.indices.empty()) return fail(error, "no triangles");
        mesh.recalculate_bounds();
        // Comes last, since it simplifies the finished parts and appends indices behind theirs. A
        // mesh opts out with a "lod" of false or 0 in its extras.
        if (!(gm.extras.Has("lod") && !lod_wanted(gm.extras.Get("lod")))) add_levels_of_detail(mesh);
        return true;
    }

    // A value that is neither a boolean nor a number, such as a string, leaves the levels on.
    static bool lod_wanted(const tinygltf::Value& v) {
        if (v.IsBool()) return v.Get<bool>();
        if (v.IsInt()) return v.Get<int>() != 0;
        if (v.IsNumber()) return v.GetNumberAsDouble() != 0.0;
        return true;
    }

    // Area-weighted normals for a primitive that brought none.
    static void flat_normals(Mesh& mesh, const SubMesh& part, std::uint32_t base, std::size_t count) {
        // `sum` counts from the primitive's first vertex, hence k - base below. Triangles that
        // share a vertex add to the same sum, so the surface comes out smooth across them. A sum
        // of zero leaves the default normal.
        std::vector<vec3> sum(count, vec3{0.f});
        for (std::uint32_t i = part.first_index; i < part.first_index + part.index_count; i += 3) {
            auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            vec3 n = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                mesh.vertices[c].position - mesh.vertices[a].position);
            for (auto k : {a, b, c}) sum[k - base] += n;
        }
        for (std::size_t i = 0; i < count; ++i)
            if (glm::dot(sum[i], sum[i]) > 0.f) mesh.vertices[base + i].normal = glm::normalize(sum[i]);
    }

    bool read_skin(int index, const ModelData& model, Mesh& mesh, std::string& error) {
        // The caller has already ruled out a negative index. Names are stored in the order of the
        // skin's joints, because that is what the vertices' joint numbers count in.
        if (static_cast<std::size_t>(index) >= m_.skins.size()) return fail(error, "a bad skin");
        const auto& skin = m_.skins[static_cast<std::size_t>(index)];
        if (skin.joints.empty() || skin.joints.size() > static_cast<std::size_t>(kMaxBones))
            return fail(error, "a skin needs 1 to " + std::to_string(kMaxBones) + " joints");
        for (int j : skin.joints) {
            if (j < 0 || static_cast<std::size_t>(j) >= model.nodes.size()) return fail(error, "a bad joint");
            mesh.joint_names.push_back(model.nodes[static_cast<std::size_t>(j)].name);
        }
        if (mesh.skin.empty()) return fail(error, "the mesh has no JOINTS_0");
        // A slot with weight 0 may name a joint the skin lacks, since it adds nothing. A slot with
        // weight must name a real one, as the number picks an entry of joint_names and
        // inverse_bind.
        for (const auto& s : mesh.skin)
            for (int k = 0; k < 4; ++k)
                if (s.joints[k] >= skin.joints.size() && s.weights[k] > 0.f) return fail(error, "a joint index past the skin's joints");
        // Identity is what glTF prescribes for a skin that brings no matrices.
        mesh.inverse_bind.assign(skin.joints.size(), mat4(1.f));
        if (skin.inverseBindMatrices >= 0) {
            std::vector<float> f;
            std::size_t count = 0;
            if (!floats(skin.inverseBindMatrices, 16, f, count, error)) return false;
            // More matrices than joints are accepted and the extra ones ignored.
            if (count < skin.joints.size()) return fail(error, "fewer inverse bind matrices than joints");
            for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                mat4 m;
                // glTF and glm both store matrices column by column, so the 16 floats copy
                // straight in. mirror then changes the frame, as for a node's matrix.
                std::memcpy(&m[0][0], &f[j * 16], sizeof(float) * 16);
                mesh.inverse_bind[j] = mirror(m);
            }
        }
        return true;
    }

    bool read_animation(const tinygltf::Animation& a, const ModelData& model, ModelAnimation& out, std::string& error) {
        for (const auto& ch : a.channels) {
            ModelChannel c;
            if (ch.target_path == "translation") c.property = ModelChannel::Property::position;
            else if (ch.target_path == "rotation") c.property = ModelChannel::Property::rotation;
            else if (ch.target_path == "scale") c.property = ModelChannel::Property::scale;
            else continue;  // morph weights: no morph targets here
            if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= model.nodes.size())
                return fail(error, "a channel with a bad node");
            if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= a.samplers.size())
                return fail(error, "a channel with a bad sampler");
            c.node = ch.target_node;
            const auto& s = a.samplers[static_cast<std::size_t>(ch.sampler)];
            // A rotation is a quaternion of four numbers; position and scale have three.
            int comps = c.property == ModelChannel::Property::rotation ? 4 : 3;
            std::vector<float> times, values;
            std::size_t count = 0, value_count = 0;
            if (!floats(s.input, 1, times, count, error) || !floats(s.output, comps, values, value_count, error)) return false;
            bool cubic = s.interpolation == "CUBICSPLINE";
            // A cubic spline stores three outputs a key: the incoming tangent, the value and the
            // outgoing tangent. 5 key times therefore need 15 outputs, against 5 for the other
            // kinds.
            if (value_count != count * (cubic ? 3 : 1)) return fail(error, "a sampler whose outputs do not match its times");
            for (std::size_t k = 0; k < count; ++k) {
                // Equal neighbouring times pass; a negative or falling one refuses the model.
                if (times[k] < 0.f || (k > 0 && times[k] < times[k - 1])) return fail(error, "key times must rise from 0");
                // For a cubic rotation, the value of key 2 starts at (2 * 3 + 1) * 4 = 28. The
                // tangents on either side are left out.
                std::size_t at = (cubic ? k * 3 + 1 : k) * static_cast<std::size_t>(comps);
                vec4 v{values[at], values[at + 1], values[at + 2], comps == 4 ? values[at + 3] : 0.f};
                if (c.property == ModelChannel::Property::position) v = vec4(mirror(vec3(v)), 0.f);
                // The same change as mirror(quat), but on numbers in x, y, z, w order.
                if (c.property == ModelChannel::Property::rotation) v = vec4{v.x, -v.y, -v.z, v.w};
                // A step key holds until just before the next one.
                if (s.interpolation == "STEP" && k > 0) {
                    // The old value is repeated 0.0001 before the change: keys at 0 and 1 become
                    // keys at 0, 0.9999 and 1. The max keeps times from falling when two keys are
                    // closer together than that.
                    c.times.push_back(std::max(times[k] - 1e-4f, times[k - 1]));
                    c.values.push_back(c.values.back());
                }
                c.times.push_back(times[k]);
                c.values.push_back(v);
            }
            out.channels.push_back(std::move(c));
        }
        return true;
    }

    // Pictures are decoded once per model.
    std::shared_ptr<const TextureData> texture(int index, const std::string& material, const char* slot) {
        // A negative index means the material has no texture in this slot, which is not an error.
        if (index < 0) return nullptr;
        // A failed texture is stored as null, so a second material that uses it finds the entry
        // and logs nothing.
        auto it = textures_.find(index);
        if (it != textures_.end()) return it->second;
        std::shared_ptr<const TextureData> out;
        std::string why;
        if (static_cast<std::size_t>(index) >= m_.textures.size()) {
            why = "no such texture";
        } else {
            int source = m_.textures[static_cast<std::size_t>(index)].source;
            if (source < 0 || static_cast<std::size_t>(source) >= m_.images.size()) {
                why = "no picture";
            } else {
                const auto& img = m_.images[static_cast<std::size_t>(source)];
                std::string packed_error;
                // The phone reads its block-compressed copy; a broken one is said, then the picture is decoded.
                out = load_compressed_picture(name_, source, packed_error);
                if (!packed_error.empty()) log_error("model '" + name_ + "': " + packed_error + "; its picture is decoded");
                // The picture's own bytes are needed just when there is no compressed copy. Empty
                // bytes with a URI mean that the picture lay in an outside file.
                if (!out && img.image.empty()) {
                    why = img.uri.empty() ? "an empty picture" : "picture '" + img.uri + "' is not inside the model";
                } else if (!out) {
                    // These are the encoded bytes that keep_encoded stored while the container was
                    // parsed.
                    std::string err;
                    out = decode_picture(img.image.data(), img.image.size(), err);
                    if (!out) why = "picture does not decode: " + err;
                }
            }
        }
        if (!out) log_error("model '" + name_ + "': material '" + material + "' " + slot + " texture: " + why + "; its colour is used");
        textures_.emplace(index, out);
        return out;
    }

    std::shared_ptr<const Material> material(int index) {
        // A primitive without a material gets the default one, so the parts made here have a
        // material even then.
        if (index < 0 || static_cast<std::size_t>(index) >= m_.materials.size()) return default_material();
        // Primitives with the same index share one Material object, and through it the same
        // pictures.
        auto it = materials_.find(index);
        if (it != materials_.end()) return it->second;
        const auto& g = m_.materials[static_cast<std::size_t>(index)];
        auto m = std::make_shared<Material>();
        m->name = g.name.empty() ? "material" + std::to_string(index) : g.name;
        const auto& pbr = g.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            m->base_color = linear_to_srgb(vec4{pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                                                pbr.baseColorFactor[3]});
        m->base_texture = texture(pbr.baseColorTexture.index, m->name, "base colour");
        m->metallic = static_cast<float>(pbr.metallicFactor);
        m->roughness = static_cast<float>(pbr.roughnessFactor);
        m->orm_texture = texture(pbr.metallicRoughnessTexture.index, m->name, "metallic-roughness");
        // Occlusion is read from the packed map's R when it is that same picture.
        int orm_source = -1, occlusion_source = -2;
        auto source_of = [&](int t) {
            return t >= 0 && static_cast<std::size_t>(t) < m_.textures.size() ? m_.textures[static_cast<std::size_t>(t)].source : -3;
        };
        // Pictures are compared, not texture indices, so two textures made from one picture count
        // as equal. The -3 for no texture cannot pass the test for 0 or more below.
        orm_source = source_of(pbr.metallicRoughnessTexture.index);
        occlusion_source = source_of(g.occlusionTexture.index);
        // The strength is 0 when occlusion has a picture of its own, as that picture is not
        // loaded.
        m->occlusion_strength = orm_source >= 0 && orm_source == occlusion_source ? static_cast<float>(g.occlusionTexture.strength) : 0.f;
        m->normal_texture = texture(g.normalTexture.index, m->name, "normal");
        m->normal_scale = static_cast<float>(g.normalTexture.scale);
        if (g.emissiveFactor.size() == 3)
            m->emissive = vec3(linear_to_srgb(vec4{g.emissiveFactor[0], g.emissiveFactor[1], g.emissiveFactor[2], 1.f}));
        m->emissive_texture = texture(g.emissiveTexture.index, m->name, "emissive");
        // Any other text, an empty one included, means opaque.
        m->alpha_mode = g.alphaMode == "MASK" ? AlphaMode::mask : g.alphaMode == "BLEND" ? AlphaMode::blend : AlphaMode::opaque;
        m->alpha_cutoff = static_cast<float>(g.alphaCutoff);
        m->double_sided = g.doubleSided;
        materials_.emplace(index, m);
        return m;
    }

    // glTF factors are linear; engine colours are sRGB as authored in scene data.
    static vec4 linear_to_srgb(vec4 c) {
        // Straight near black and a power curve above: a linear 0.5 gives 1.055 * 0.5^(1/2.4) -
        // 0.055, about 0.735. Alpha is not a colour and passes unchanged.
        auto f = [](double v) { return static_cast<float>(v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055); };
        return {f(c.r), f(c.g), f(c.b), c.a};
    }

    std::shared_ptr<const Material> default_material() {
        // Made on first use and then shared by the parts of this model that need it.
        if (!default_) {
            auto m = std::make_shared<Material>();
            m->name = "default";
            default_ = m;
        }
        return default_;
    }

    // Held by reference, so the parsed model must outlive the Reader; in parse_glb both are locals
    // and the model is declared first.
    const tinygltf::Model& m_;
    std::string name_;
    std::map<int, std::shared_ptr<const TextureData>> textures_;
    std::map<int, std::shared_ptr<const Material>> materials_;
    std::shared_ptr<const Material> default_;
};

}  // namespace

// Searches depth first. With roots A and C, and B under A, the order is A, B, C, so a match deep
// in an earlier branch comes before one at the top of a later branch. Nodes that cannot be reached
// from the roots are not searched. Returns -1 when nothing matches.
int ModelData::find(std::string_view name) const {
    // Tree order from the roots, so a name met higher up wins.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        if (nodes[static_cast<std::size_t>(n)].name == name) return n;
        const auto& c = nodes[static_cast<std::size_t>(n)].children;
        // The stack is emptied from the back, so children go on in reverse to come off in their
        // listed order.
        stack.insert(stack.end(), c.rbegin(), c.rend());
    }
    return -1;
}

// Joins the names from just below root down to node: a hand under an arm under root gives
// "arm/hand". "." stands for root itself and an empty string means that node does not lie below
// it. With a root of -1 the walk ends above the top node, so the path starts with that node's
// name.
std::string ModelData::path_below(int node, int root) const {
    if (node == root) return ".";
    std::string path;
    for (int n = node; n != root; n = nodes[static_cast<std::size_t>(n)].parent) {
        if (n == -1) return "";
        path = nodes[static_cast<std::size_t>(n)].name + (path.empty() ? "" : "/" + path);
    }
    return path;
}

std::vector<AnimationClip> ModelData::clips_below(int root) const {
    // An animation with no channel below root still gives a clip, one without keys.
    std::vector<AnimationClip> out;
    for (const auto& a : animations) {
        AnimationClip clip;
        clip.name = a.name;
        clip.loop = true;
        clip.length = 0.f;
        for (const auto& c : a.channels) {
            std::string path = path_below(c.node, root);
            if (path.empty()) continue;
            for (std::size_t k = 0; k < c.times.size(); ++k) {
                // Each key sets one property, as the channels for position, rotation and scale
                // have times of their own. A node that moves and turns at the same moment gets two
                // keys with the same time.
                PoseKey key;
                key.path = path;
                key.time = c.times[k];
                const vec4& v = c.values[k];
                if (c.property == ModelChannel::Property::position) key.position = vec3(v);
                else if (c.property == ModelChannel::Property::scale) key.scale = vec3(v);
                else key.rotation = glm::normalize(quat{v.w, v.x, v.y, v.z});
                clip.length = std::max(clip.length, key.time);
                clip.keys.push_back(std::move(key));
            }
        }
        // With no keys, or a single one at time 0, the length would be 0; such a clip gets 1
        // instead.
        if (clip.length <= 0.f) clip.length = 1.f;
        out.push_back(std::move(clip));
    }
    return out;
}

// Each level is simplified from the full mesh, not from the level before it, and uses the same
// vertices, so just indices are added. A mesh without parts, or with fewer than kLodMinTriangles
// triangles, gets no levels.
void add_levels_of_detail(Mesh& mesh) {
    mesh.lods.clear();
    if (mesh.parts.empty() || mesh.vertices.empty() || mesh.indices.size() / 3 < kLodMinTriangles) return;
    // The index count of the last level kept, at first that of the full mesh.
    std::size_t before = mesh.indices.size();
    std::vector<std::uint32_t> added, out;
    for (const LodStep& step : kLodSteps) {
        MeshLod lod;
        lod.below = step.below;
        std::vector<std::uint32_t> level;
        for (const SubMesh& part : mesh.parts) {
            // Rounded down to whole triangles: 1001 triangles at a keep of 0.5 aim for 500, which
            // is 1500 indices.
            const auto target = static_cast<std::size_t>(static_cast<float>(part.index_count / 3) * step.keep) * 3;
            // meshopt_simplify can need room for as many indices as it reads, so the buffer has
            // the size of the full part, not of the target.
            out.resize(part.index_count);
            // The target is a goal: the error limit or the locked borders can end the work
            // earlier, so n says how much of `out` is valid. Locked borders keep parts, which are
            // simplified one by one, from opening gaps where they meet.
            std::size_t n = meshopt_simplify(out.data(), mesh.indices.data() + part.first_index, part.index_count,
                                             &mesh.vertices[0].position.x, mesh.vertices.size(), sizeof(MeshVertex),
                                             target, step.error, meshopt_SimplifyLockBorder);
            SubMesh coarse = part;
            // Where the run will start once `added` has been appended: with 3000 indices in the
            // mesh, 1500 in `added` and 200 in this level, that is 4700.
            coarse.first_index = static_cast<std::uint32_t>(mesh.indices.size() + added.size() + level.size());
            coarse.index_count = static_cast<std::uint32_t>(n);
            level.insert(level.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
            lod.parts.push_back(coarse);
        }
        // A level must save at least a quarter over the one before. After 3000 indices, a level of
        // 2250 is kept, while one of 2400 is dropped and ends the search.
        if (level.size() * 4 > before * 3) break;
        before = level.size();
        added.insert(added.end(), level.begin(), level.end());
        mesh.lods.push_back(std::move(lod));
    }
    // Appended after the loop, because the offsets above count on an index array that does not
    // grow meanwhile.
    mesh.indices.insert(mesh.indices.end(), added.begin(), added.end());
}

bool parse_glb(const std::uint8_t* data, std::size_t size, const std::string& name, ModelData& out, std::string& error) {
    // The size is tested first, so memcmp does not read past a short buffer.
    if (size < 12 || std::memcmp(data, "glTF", 4) != 0) {
        error = "not a glTF binary (.glb) file";
        return false;
    }
    // The loader takes the length as an unsigned int, and the cast below would cut off a larger
    // one.
    if (size > 0xffffffffu) {
        error = "too large";
        return false;
    }
    tinygltf::TinyGLTF loader;
    // Both sets of callbacks must be in place before the load, as the loader calls them while it
    // parses.
    loader.SetFsCallbacks({no_file_exists, same_path, no_file_read, no_file_write, nullptr});
    loader.SetImageLoader(keep_encoded, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned>(size), "")) {
        error = err.empty() ? "cannot be read" : err;
        // One line: the loader's first complaint.
        if (auto nl = error.find('\n'); nl != std::string::npos) error.resize(nl);
        return false;
    }
    Reader reader(model, name);
    // Drops what `out` held before. If read then fails, `out` may be half filled and is not to be
    // used.
    out = ModelData{};
    return reader.read(out, error);
}

namespace {
// Guards g_models, where a null entry marks a file that could not be loaded.
std::mutex g_models_mutex;
std::map<std::string, std::shared_ptr<const ModelData>, std::less<>> g_models;
}  // namespace

TextureMemory loaded_model_texture_memory() {
    std::lock_guard lock(g_models_mutex);
    // Parts share materials and materials share pictures, so each picture is counted once, by its
    // address. Coarser levels use the same materials as the parts and need no visit.
    std::set<const TextureData*> seen;
    TextureMemory out;
    for (const auto& [file, model] : g_models) {
        if (!model) continue;
        for (const auto& node : model->nodes) {
            if (!node.mesh) continue;
            for (const auto& part : node.mesh->parts) {
                if (!part.material) continue;
                const Material& m = *part.material;
                for (const auto* t : {m.base_texture.get(), m.normal_texture.get(), m.orm_texture.get(), m.emissive_texture.get()}) {
                    if (!t || !seen.insert(t).second) continue;
                    ++out.pictures;
                    // Compressed pictures count the real size of their levels, others four bytes a
                    // pixel plus mipmaps: 1024 x 1024 comes to 5,592,405 bytes.
                    if (t->compressed) {
                        ++out.compressed;
                        for (const auto& level : t->compressed->levels) out.bytes += level.size();
                    } else {
                        // A full mipmap chain adds a third.
                        out.bytes += static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4 * 4 / 3;
                    }
                }
            }
        }
    }
    return out;
}

std::shared_ptr<const ModelData> get_model(std::string_view name) {
    auto& mutex = g_models_mutex;
    auto& cache = g_models;
    std::string file(name);
    // The ending is added before the lookup, so "crate" and "crate.glb" share one entry.
    if (!file.ends_with(".glb")) file += ".glb";
    // Held while the file is read and parsed, so a model is loaded once even when two threads ask
    // together. The mutex is not recursive: nothing called below may call get_model or
    // loaded_model_texture_memory.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string path = "models/" + file;
    std::string bytes;
    std::shared_ptr<ModelData> model;
    if (read_content(path, bytes) != ContentRead::ok) {
        log_error("model '" + std::string(name) + "' not found (" + content_path(path) + ")");
    } else {
        model = std::make_shared<ModelData>();
        std::string error;
        if (!parse_glb(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file, *model, error)) {
            log_error("model '" + content_path(path) + "': " + error);
            // A half-read model is dropped, so callers see null and the cache holds no partial
            // data.
            model.reset();
        }
    }
    // A missing model is remembered too, so it is reported once.
    cache.emplace(file, model);
    return model;
}

std::shared_ptr<const Mesh> get_model_mesh(std::string_view reference) {
    // Splits at the first '#', so a node's name may contain one but the file's name may not.
    auto hash = reference.find('#');
    if (hash == std::string_view::npos) return nullptr;
    auto model = get_model(reference.substr(0, hash));
    if (!model) return nullptr;
    std::string_view node = reference.substr(hash + 1);
    // Just the first node of that name, in find's order, is looked at; if it has no mesh the
    // reference is refused.
    int n = model->find(node);
    if (n < 0 || !model->nodes[static_cast<std::size_t>(n)].mesh) {
        log_error("model '" + model->name + "' has no node '" + std::string(node) + "' with a mesh");
        return nullptr;
    }
    return model->nodes[static_cast<std::size_t>(n)].mesh;
}

}  // namespace engine
