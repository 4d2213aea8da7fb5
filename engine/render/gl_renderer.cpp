/*
 * Draws the world through each active camera and then the UI list, using three small shader
 * programs. init() builds the programs, vertex layouts and samplers, and has to succeed before the
 * render calls do anything. render_world() resets the statistics, drops GPU copies of freed
 * assets, and for each camera clears, draws the sky, then opaque meshes, blended meshes and text;
 * these steps hand GL state on to one another, so their order matters. Meshes and textures are
 * uploaded on first use into caches keyed by address, with weak pointers to notice when the source
 * has gone. render_overlay() then draws over the result.
 */
#include "engine/render/gl_renderer.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky.h"
#include "engine/render/text_mesh.h"

namespace engine {

// Builds projection * mirror * view, applied to a point from right to left. Scale is left out of
// the camera's matrix, so a scaled camera object does not distort the picture.
mat4 gl_view_projection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    mat4 camera_to_world = glm::translate(mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    // Mirroring Z turns the left-handed camera space (looking along +Z) into
    // OpenGL's right-handed one (looking along -Z). Screen x and y keep their
    // sense, so clockwise front faces stay clockwise on screen.
    mat4 flip_z = glm::scale(mat4(1.f), vec3{1.f, 1.f, -1.f});
    float fov = glm::radians(glm::clamp(camera.field_of_view, 0.01f, 179.f));
    float near_clip = std::max(camera.near_clip, 1e-4f);
    // The projection divides by far - near, so the two must differ: a near of 0.3 with a far of 0
    // becomes 0.3 and 0.3003.
    float far_clip = std::max(camera.far_clip, near_clip * 1.001f);
    return glm::perspectiveRH_NO(fov, aspect, near_clip, far_clip) * flip_z * glm::inverse(camera_to_world);
}

// A #version line must come before any other code, so this is placed in front of each shader body.
// ES fragment shaders have no default float precision, hence the extra statement.
const char* gl_shader_header(GlDialect dialect) {
    return dialect == GlDialect::es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

namespace {

// ---- shaders ------------------------------------------------------------------------

// Fog and sky follow SceneRenderSettings::fog_factor and SkyGradient::color_toward.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
out vec3 v_normal;
out vec2 v_uv;
out float v_distance;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv;
    v_distance = length(world.xyz - u_camera_pos);
    gl_Position = u_view_proj * world;
}
)";

// Here f is the share of surface colour left after fog. At distance 50 and density 0.01, d is 0.5:
// mode 1 gives 0.5, mode 2 about 0.61, mode 3 about 0.78, and mode 0 leaves f at 1. Alpha is not
// fogged. With u_lit at 0 the normals and lights are skipped, which is how text is drawn.
const char* const kMeshFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in float v_distance;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform int u_fog_mode;
uniform float u_fog_density;
uniform vec3 u_fog_color;
out vec4 frag_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * u_color;
    vec3 rgb = c.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        float diffuse = max(dot(n, -u_light_dir), 0.0);
        rgb = c.rgb * (u_ambient + u_light_color * diffuse);
    }
    float f = 1.0;
    float d = v_distance * u_fog_density;
    if (u_fog_mode == 1) f = clamp(1.0 - d, 0.0, 1.0);
    else if (u_fog_mode == 2) f = exp(-d);
    else if (u_fog_mode == 3) f = exp(-d * d);
    frag_color = vec4(mix(u_fog_color, rgb, f), c.a);
}
)";

// Vertex numbers 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
// screen without a vertex buffer.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the pixel back into a world-space point on the far plane to get the view direction. The
// square root makes colours change fastest near the horizon: a dir.y of 0.25 is already halfway to
// u_top.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_camera_pos;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_bottom;
out vec4 frag_color;
void main() {
    vec4 far_point = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_camera_pos);
    frag_color = dir.y >= 0.0 ? mix(u_horizon, u_top, sqrt(dir.y)) : mix(u_horizon, u_bottom, sqrt(-dir.y));
}
)";

// Maps pixels to OpenGL's -1 to 1 range: on an 800 pixel wide screen x = 200 becomes -0.5. No y
// flip is needed, since both have their origin at the bottom.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The product serves pictures, plain shapes and text alike: a white texture yields the vertex
// colour, and the font atlas adds its coverage through alpha.
const char* const kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() { frag_color = texture(u_texture, v_uv) * v_color; }
)";

// The order init() takes them in.
const GlShaderSource kPrograms[] = {
    {"mesh", kMeshVertex, kMeshFragment},
    {"sky", kSkyVertex, kSkyFragment},
    {"overlay", kOverlayVertex, kOverlayFragment},
};

// The driver's whole log for a shader or a program.
template <class GetInt, class GetLog>
std::string info_log(GLuint id, GetInt get_int, GetLog get_log) {
    // GL counts the terminating null in this length and reports 0 when there is no log, so the
    // buffer gets at least one byte. Returning through c_str() cuts the text at the null.
    GLint size = 0;
    get_int(id, GL_INFO_LOG_LENGTH, &size);
    std::string text(static_cast<std::size_t>(std::max(size, 1)), '\0');
    get_log(id, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.c_str();
}

// Returns 0 and fills `error` on failure, with the shader object already deleted; on success the
// caller has to delete it.
GLuint compile(GLenum kind, const char* body, GlDialect dialect, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {gl_shader_header(dialect), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " +
                info_log(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::span<const GlShaderSource> gl_shader_programs() { return kPrograms; }

// Returns 0 with the program's name in `error` when a stage fails to compile or link. A non-zero
// program belongs to the caller.
unsigned gl_link_program(const GlShaderSource& source, GlDialect dialect, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, source.vertex, dialect, error);
    // The fragment shader is tried only after the vertex shader compiled, so a zero fs covers both
    // failures and `error` describes the first.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, source.fragment, dialect, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(source.name) + " " + error;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(source.name) + " shaders do not link: " + info_log(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

namespace {

// Remembers uniform locations by name, so the driver is asked once per name. A name the linker
// dropped is stored as -1, which the glUniform calls ignore. The entries fit only the program in
// `id`, so a relink would need the map emptied.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint at(const char* name) {
        auto it = locations.find(name);
        if (it == locations.end()) it = locations.emplace(name, glGetUniformLocation(id, name)).first;
        return it->second;
    }
};

// The weak pointer lets a mesh be freed while its GPU copy exists, and shows later that the copy
// is stale.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

// `version` is the pixel version last uploaded; `mipmapped` says whether the smaller levels match
// those pixels.
struct GpuTexture {
    std::weak_ptr<const TextureData> source;
    GLuint id = 0;
    std::uint64_t version = 0;
    bool uploaded = false;
    bool mipmapped = false;
};

// One mesh to draw for one camera. The shared pointer holds the mesh for the pass, while the
// renderer is a plain pointer, so items must not outlive draw_meshes().
struct DrawItem {
    const MeshRenderer* renderer;
    std::shared_ptr<const Mesh> mesh;
    vec4 color;
    float distance;
};

}  // namespace

struct GlRenderer::Impl {
    Program mesh, sky, overlay;
    GLuint sky_vao = 0;
    GLuint overlay_vao = 0, overlay_vbo = 0, overlay_ebo = 0;
    GLuint text_vao = 0, text_vbo = 0;
    GLuint repeat_sampler = 0, clamp_sampler = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const TextureData*, GpuTexture> textures;
    bool ready = false;

    ~Impl() {
        // Until init() has succeeded no GL call is made here. Afterwards the GL context must still
        // be current, so the renderer has to go before the context does.
        if (!ready) return;
        for (auto& [_, m] : meshes) delete_gpu_mesh(m);
        for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
        for (Program* p : {&mesh, &sky, &overlay}) glDeleteProgram(p->id);
        GLuint vaos[3] = {sky_vao, overlay_vao, text_vao};
        glDeleteVertexArrays(3, vaos);
        GLuint buffers[3] = {overlay_vbo, overlay_ebo, text_vbo};
        glDeleteBuffers(3, buffers);
        GLuint samplers[2] = {repeat_sampler, clamp_sampler};
        glDeleteSamplers(2, samplers);
    }

    static void delete_gpu_mesh(GpuMesh& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }

    // Returns the GPU copy, uploading it on first use. Unlike textures, meshes carry no version
    // here, so vertices edited after the first draw do not reach the GPU; a changed shape needs a
    // new Mesh object.
    const GpuMesh& gpu_mesh(const std::shared_ptr<const Mesh>& shared) {
        const Mesh& m = *shared;
        auto it = meshes.find(&m);
        if (it != meshes.end()) {
            // A matching address is not enough, because memory is reused; the weak pointer must
            // still lead to this same mesh.
            if (it->second.source.lock() == shared) return it->second;
            // A mesh freed and another made at the same address.
            delete_gpu_mesh(it->second);
            meshes.erase(it);
        }
        GpuMesh g;
        g.source = shared;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                     m.vertices.data(), GL_STATIC_DRAW);
        // The element buffer binding is stored in the bound vertex array, so this must happen
        // between binding g.vao and unbinding it. draw_item() then needs to bind only the vertex
        // array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        mesh_attributes();
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(m.indices.size());
        return meshes.emplace(&m, g).first->second;
    }

    // The slots match the layout locations in kMeshVertex. GL records the array buffer bound at
    // the time of each pointer call, so the vertex array and its buffer must be bound first.
    static void mesh_attributes() {
        auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    }

    // Uploads a picture on first use and again whenever its pixels change.
    GLuint texture(const std::shared_ptr<const TextureData>& data, bool mipmaps) {
        // Pixels that do not fill their size are drawn as plain white.
        bool usable = data && data->width > 0 && data->height > 0 &&
                      data->rgba.size() >= static_cast<std::size_t>(data->width) * static_cast<std::size_t>(data->height) * 4;
        const std::shared_ptr<const TextureData>& t = usable ? data : white_texture();
        // A new entry starts with an empty weak pointer, which differs from t, so first use and a
        // reused address take the same path below.
        GpuTexture& g = textures[t.get()];
        if (g.source.lock() != t) {
            // A picture freed and another allocated at the same address.
            if (g.id) glDeleteTextures(1, &g.id);
            g = GpuTexture{};
            g.source = t;
        }
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (!g.uploaded || g.version != t->version) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
            g.version = t->version;
            g.uploaded = true;
            // The smaller levels were made from the old pixels, so they have to be generated again
            // before a sampler reads them.
            g.mipmapped = false;
        }
        if (mipmaps && !g.mipmapped) {
            glGenerateMipmap(GL_TEXTURE_2D);
            g.mipmapped = true;
        }
        // The texture is left bound to the active unit. Callers rely on that binding and ignore
        // the returned id, so they select the unit before calling.
        return g.id;
    }

    // Run before each frame's drawing, so buffers of meshes that were freed do not pile up.
    // erase() returns the next entry, which keeps the loop valid while removing.
    void forget_freed_meshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                delete_gpu_mesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void forget_freed_textures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void draw_sky(const Camera& cam, const mat4& view_proj, const SkyGradient& g) {
        glUseProgram(sky.id);
        glUniformMatrix4fv(sky.at("u_inverse_view_proj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(view_proj)));
        glUniform3fv(sky.at("u_camera_pos"), 1, glm::value_ptr(cam.transform().position()));
        glUniform4fv(sky.at("u_top"), 1, glm::value_ptr(g.top));
        glUniform4fv(sky.at("u_horizon"), 1, glm::value_ptr(g.horizon));
        glUniform4fv(sky.at("u_bottom"), 1, glm::value_ptr(g.bottom));
        // With the depth test off nothing is written to the depth buffer either, so the sky leaves
        // it as cleared and any mesh can be drawn over it. draw_meshes() turns the test on again.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(sky_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Sets what is the same for all meshes and texts of one camera, and leaves the mesh program in
    // use, which draw_meshes() and draw_text_meshes() depend on.
    void set_scene_uniforms(const Camera& cam, const mat4& view_proj) {
        const auto& rs = render_settings();
        glUseProgram(mesh.id);
        glUniformMatrix4fv(mesh.at("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view_proj));
        glUniform3fv(mesh.at("u_camera_pos"), 1, glm::value_ptr(cam.transform().position()));
        // Without a directional light the colour stays black, so only the ambient part lights the
        // scene; the direction just has to be a valid vector.
        vec3 light_dir{0.f, -1.f, 0.f}, light_color{0.f};
        if (const Light* l = Light::main_directional()) {
            light_dir = glm::normalize(l->transform().forward());
            light_color = vec3(l->color) * l->intensity;
        }
        glUniform3fv(mesh.at("u_light_dir"), 1, glm::value_ptr(light_dir));
        glUniform3fv(mesh.at("u_light_color"), 1, glm::value_ptr(light_color));
        glUniform3fv(mesh.at("u_ambient"), 1, glm::value_ptr(vec3(rs.ambient_color)));
        // Shifted by one so that 0 can mean no fog in the shader.
        glUniform1i(mesh.at("u_fog_mode"), rs.fog ? static_cast<int>(rs.fog_mode) + 1 : 0);
        glUniform1f(mesh.at("u_fog_density"), rs.fog_density);
        glUniform3fv(mesh.at("u_fog_color"), 1, glm::value_ptr(vec3(rs.fog_color)));
        glUniform1i(mesh.at("u_texture"), 0);
    }

    // Draws the meshes this camera sees and returns how many. Opaque ones need no sorting, since
    // the depth buffer settles what is in front.
    int draw_meshes(const Camera& cam) {
        std::vector<DrawItem> opaque, blended;
        vec3 eye = cam.transform().position();
        for (const MeshRenderer* r : MeshRenderer::all()) {
            if (!r->awoken() || !r->is_active_and_enabled() || !cam.draws_layer(r->game_object().layer())) continue;
            const std::shared_ptr<const Mesh>& m = r->mesh_handle();
            if (!m || m->indices.empty()) continue;
            // The distance is measured to the centre of the bounds and orders blended surfaces as
            // wholes, not triangle by triangle.
            DrawItem item{r, m, r->surface_color(), glm::distance(eye, r->world_bounds().center())};
            (item.color.a < 0.999f ? blended : opaque).push_back(item);
        }
        // Blended surfaces far to near, after every opaque one.
        std::sort(blended.begin(), blended.end(), [](auto& a, auto& b) { return a.distance > b.distance; });
        glUniform1i(mesh.at("u_lit"), 1);
        glEnable(GL_DEPTH_TEST);
        // Set anew for each camera, because the text pass of the camera before turned culling off.
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (auto& item : opaque) draw_item(item);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by opaque ones through the depth test, but write no
        // depth, so they do not block other see-through surfaces drawn later.
        glDepthMask(GL_FALSE);
        for (auto& item : blended) draw_item(item);
        // Clearing obeys the depth mask, so leaving it off would stop the next camera's depth
        // clear from working.
        glDepthMask(GL_TRUE);
        return static_cast<int>(opaque.size() + blended.size());
    }

    void draw_item(const DrawItem& item) {
        mat4 model = item.renderer->transform().local_to_world();
        // The inverse transpose keeps normals at right angles to a surface under uneven scale: a
        // model stretched by 2 along x scales the normal's x by 0.5. The shader normalises the
        // result.
        glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(mesh.at("u_model"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(mesh.at("u_normal_matrix"), 1, GL_FALSE, glm::value_ptr(normal_matrix));
        glUniform4fv(mesh.at("u_color"), 1, glm::value_ptr(item.color));
        glActiveTexture(GL_TEXTURE0);
        // Mipmaps are requested because repeat_sampler reads them; without them the texture would
        // be incomplete and not show its picture.
        texture(item.renderer->texture_data(), true);
        glBindSampler(0, repeat_sampler);
        const GpuMesh& g = gpu_mesh(item.mesh);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    }

    // Draws world texts after the meshes of the same camera, using the depth test that
    // draw_meshes() left on, so nearer opaque meshes hide them.
    void draw_text_meshes(const Camera& cam) {
        std::vector<MeshVertex> verts;
        glUniform1i(mesh.at("u_lit"), 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Texts are flat, so with culling off they show from behind as well.
        glDisable(GL_CULL_FACE);
        for (const TextMesh* t : TextMesh::all()) {
            if (!t->awoken() || !t->is_active_and_enabled() || t->text.empty() ||
                !cam.draws_layer(t->game_object().layer()))
                continue;
            verts.clear();
            for (const GlyphQuad& q : t->local_quads()) {
                // Two triangles per glyph, both clockwise seen with x to the right and y up:
                // bottom-left, top-left, top-right, then bottom-left, top-right, bottom-right.
                // Corners are repeated because this path has no index buffer.
                const vec2 corner[6] = {q.min, {q.min.x, q.max.y}, q.max, q.min, q.max, {q.max.x, q.min.y}};
                const vec2 uv[6] = {q.uv_min, {q.uv_min.x, q.uv_max.y}, q.uv_max,
                                    q.uv_min, q.uv_max, {q.uv_max.x, q.uv_min.y}};
                for (int i = 0; i < 6; ++i) verts.push_back({vec3(corner[i], 0.f), vec3{0.f, 0.f, -1.f}, uv[i]});
            }
            if (verts.empty()) continue;
            mat4 model = t->transform().local_to_world();
            glUniformMatrix4fv(mesh.at("u_model"), 1, GL_FALSE, glm::value_ptr(model));
            // Identity will do, since unlit drawing does not read the normal.
            glUniformMatrix3fv(mesh.at("u_normal_matrix"), 1, GL_FALSE, glm::value_ptr(glm::mat3(1.f)));
            glUniform4fv(mesh.at("u_color"), 1, glm::value_ptr(glm::clamp(t->color, vec4{0.f}, vec4{1.f})));
            glActiveTexture(GL_TEXTURE0);
            // The version check in texture() uploads the atlas again if glyphs were added since it
            // was last bound. It has no mipmaps, which fits clamp_sampler.
            texture(Font::ui().atlas(), false);
            glBindSampler(0, clamp_sampler);
            glBindVertexArray(text_vao);
            glBindBuffer(GL_ARRAY_BUFFER, text_vbo);
            // One buffer serves all texts; each upload replaces the storage, so the data of the
            // previous draw need not be waited for.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        }
        glDepthMask(GL_TRUE);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// Needs a current GL context. On failure `error` says why and `ready` stays false, so the render
// calls return without drawing.
bool GlRenderer::init(std::string& error) {
    auto& d = *impl_;
    Program* programs[] = {&d.mesh, &d.sky, &d.overlay};
    // This catches a differing count only; the order of the two arrays must be kept in step by
    // hand.
    static_assert(std::size(programs) == std::size(kPrograms));
    for (std::size_t i = 0; i < std::size(kPrograms); ++i) {
        if (!(programs[i]->id = gl_link_program(kPrograms[i], kGlBuildDialect, error))) return false;
    }
    // Stays without attributes, as the sky shader makes its own vertices; the core profile still
    // demands a bound vertex array for a draw.
    glGenVertexArrays(1, &d.sky_vao);

    glGenVertexArrays(1, &d.overlay_vao);
    glGenBuffers(1, &d.overlay_vbo);
    glGenBuffers(1, &d.overlay_ebo);
    glBindVertexArray(d.overlay_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.overlay_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.overlay_ebo);
    auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));

    glGenVertexArrays(1, &d.text_vao);
    glGenBuffers(1, &d.text_vbo);
    glBindVertexArray(d.text_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.text_vbo);
    // Text vertices use the mesh layout, so the mesh program can draw them, fog included.
    Impl::mesh_attributes();
    glBindVertexArray(0);

    // A bound sampler overrides the texture's own settings, which are never set here. Their
    // default filter expects mipmaps, so drawing UI pictures or text without a sampler would find
    // incomplete textures.
    glGenSamplers(1, &d.repeat_sampler);
    glSamplerParameteri(d.repeat_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(d.repeat_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(d.repeat_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(d.repeat_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &d.clamp_sampler);
    glSamplerParameteri(d.clamp_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(d.clamp_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(d.clamp_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(d.clamp_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Front faces are clockwise to match the engine's meshes; gl_view_projection() keeps that
    // sense on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    d.ready = true;
    return true;
}

void GlRenderer::render_world(int width, int height) {
    auto& d = *impl_;
    // The statistics restart here and render_overlay() adds to them, so the world has to be drawn
    // before the overlay.
    stats_ = {};
    if (!d.ready || width <= 0 || height <= 0) return;
    d.forget_freed_meshes();
    d.forget_freed_textures();
    glViewport(0, 0, width, height);
    // A scissor left on would limit the clears below as well as the drawing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    auto cameras = Camera::drawing_order();
    // With no camera the frame is still cleared to black, so it does not show old contents.
    if (cameras.empty()) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    auto sky = get_sky(render_settings().sky);
    for (const Camera* cam : cameras) {
        mat4 view_proj = gl_view_projection(*cam, aspect);
        CameraClear clear = cam->clear;
        // A camera that wants a sky falls back to its background colour when no gradient is found,
        // which also guards the *sky below.
        if (clear == CameraClear::sky && !sky) clear = CameraClear::color;
        if (clear == CameraClear::color) {
            vec4 bg = glm::clamp(cam->background, vec4{0.f}, vec4{1.f});
            glClearColor(bg.r, bg.g, bg.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (clear == CameraClear::sky || clear == CameraClear::depth) {
            // Colour is kept: for `depth` the cameras drawn earlier stay visible beneath, and the
            // sky covers every pixel anyway. `nothing` reaches neither branch, so it also shares
            // the earlier depth.
            glClear(GL_DEPTH_BUFFER_BIT);
            if (clear == CameraClear::sky) d.draw_sky(*cam, view_proj, *sky);
        }
        d.set_scene_uniforms(*cam, view_proj);
        stats_.meshes_drawn += d.draw_meshes(*cam);
        d.draw_text_meshes(*cam);
        ++stats_.cameras;
    }
    glBindVertexArray(0);
}

// Draws the commands in list order with the depth test off, so later shapes cover earlier ones.
// The size must be the one the list was laid out for, as the shader divides pixel positions by it.
void GlRenderer::render_overlay(const DrawList& list, int width, int height) {
    auto& d = *impl_;
    if (!d.ready || list.commands.empty() || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(d.overlay.id);
    glUniform2f(d.overlay.at("u_screen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(d.overlay.at("u_texture"), 0);
    glBindVertexArray(d.overlay_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.overlay_vbo);
    // The whole list is uploaded once, and each command then draws its own range of the index
    // buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.overlay_ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, d.clamp_sampler);
    for (const DrawCommand& c : list.commands) {
        if (c.index_count == 0) continue;
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards to whole pixels: a clip from 10.4 to 20.2 starts at 10 with size 11,
            // covering pixels 10 to 20. A negative size would be a GL error, hence the lower limit
            // of 0.
            vec2 lo = glm::floor(c.clip->min), size = glm::max(glm::ceil(c.clip->max) - lo, vec2{0.f});
            glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y), static_cast<GLsizei>(size.x),
                      static_cast<GLsizei>(size.y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        d.texture(c.texture, false);
        // With an element buffer bound the last argument is a byte offset, not an address:
        // first_index 6 means byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.first_index) * sizeof(std::uint32_t)));
        ++stats_.ui_commands;
    }
    // Turned off so that the last clip does not affect whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Returns tightly packed RGBA rows, bottom row first, from the framebuffer currently bound for
// reading. Sizes must not be negative, since they are cast to unsigned for the buffer, and the
// call waits until the GPU has finished drawing.
std::vector<std::uint8_t> GlRenderer::read_pixels(int width, int height) const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

}  // namespace engine
