/*
 * Draws what each camera sees, and then the UI, through OpenGL. init() must succeed before either
 * render call does anything. render_world() fits the sun's depth map to one camera, then for each
 * camera clears and draws sky, meshes, particles and texts, and ends with the post pass when one
 * is wanted. Meshes and pictures are uploaded on first use and dropped after their owners free
 * them; weak pointers tell a reused address from the old object. A cache of GL state skips
 * repeated calls, so code that calls GL directly must make it forget what it knew.
 */
#include "engine/render/gl_renderer.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/etc2.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/model_data.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_queue.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky.h"
#include "engine/render/terrain_renderer.h"
#include "engine/render/text_mesh.h"

namespace engine {

// Reads right to left: world to camera, mirror Z, then project. The camera matrix is built from
// position and rotation alone, so a scale on the camera's transform has no effect on the view.
mat4 gl_view_projection(const Camera& camera, float aspect) {
    const Transform& t = camera.transform();
    mat4 camera_to_world = glm::translate(mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    // Mirroring Z turns the left-handed camera space (looking along +Z) into
    // OpenGL's right-handed one (looking along -Z). Screen x and y keep their
    // sense, so clockwise front faces stay clockwise on screen.
    mat4 flip_z = glm::scale(mat4(1.f), vec3{1.f, 1.f, -1.f});
    // The three limits keep the projection finite: a field of view of 0 or 180 degrees, a near
    // plane at 0, or a far plane not beyond the near one would divide by zero or turn depth round.
    // A near of 0.1 with a far of 0.05 gives a far of 0.1001.
    float fov = glm::radians(glm::clamp(camera.field_of_view, 0.01f, 179.f));
    float near_clip = std::max(camera.near_clip, 1e-4f);
    float far_clip = std::max(camera.far_clip, near_clip * 1.001f);
    return glm::perspectiveRH_NO(fov, aspect, near_clip, far_clip) * flip_z * glm::inverse(camera_to_world);
}

// GLSL wants the version line before anything else in a shader, so compile() passes this as the
// first part. ES has no default float precision in fragment shaders, hence the second line there.
const char* gl_shader_header(GlDialect dialect) {
    return dialect == GlDialect::es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

namespace {

// GL_EXT_texture_filter_anisotropic's names (not in the ES 3.0 headers).
constexpr GLenum kMaxAnisotropy = 0x84FE, kMaxAnisotropyLimit = 0x84FF;

// ---- shaders ------------------------------------------------------------------------

// Every fragment shader starts with this: fog as SceneRenderSettings::fog_factor
// has it (mode 0 none, then linear, exponential, exponential squared).
const char* const kFragmentCommon = R"(
float fog_factor(int mode, float density, float distance) {
    float d = distance * density;
    if (mode == 1) return clamp(1.0 - d, 0.0, 1.0);
    if (mode == 2) return exp(-d);
    if (mode == 3) return exp(-d * d);
    return 1.0;
}
)";

// The sky follows SkyGradient::color_toward.
// Shading is in linear light: colours come in as sRGB and are linearised on the
// CPU (textures by the sRGB formats), and the result is encoded back to sRGB.
// Each instance brings its world matrix and tint (a batch of one mesh draws as
// one instanced call). A skinned draw bends each vertex by its four bones' rows
// of u_bones (3 rows of a world matrix each) instead of the instance's matrix.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_joints;
layout(location = 4) in vec4 a_weights;
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
layout(location = 9) in vec4 a_tint;
layout(location = 10) in vec3 a_normal0;
layout(location = 11) in vec3 a_normal1;
layout(location = 12) in vec3 a_normal2;
layout(location = 13) in float a_receive;
uniform mat4 u_view_proj;
uniform int u_skinned;
uniform vec4 u_bones[144];
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_world;
out vec4 v_tint;
out float v_receive;
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world;
    if (u_skinned == 1) {
        vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
        for (int k = 0; k < 4; ++k) {
            int b = int(a_joints[k] + 0.5) * 3;
            r0 += a_weights[k] * u_bones[b];
            r1 += a_weights[k] * u_bones[b + 1];
            r2 += a_weights[k] * u_bones[b + 2];
        }
        world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
        v_normal = vec3(dot(r0.xyz, a_normal), dot(r1.xyz, a_normal), dot(r2.xyz, a_normal));
    } else {
        mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
        world = (model * p).xyz;
        v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
    }
    v_tint = a_tint;
    v_receive = a_receive;
    v_uv = a_uv;
    v_world = world;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// The tint times the terrain's colour or the base map gives the surface, and a pixel below the
// cutoff is dropped before any lighting. Back faces turn their normal round, which lets
// double-sided materials light correctly from behind. Emission is added after the light and before
// the filmic curve; fog mixes in while the colour is still linear, and the 1/2.2 power comes last.
// The highlight's strength at its centre is 1 / (pi * roughness^4): about 5.1 for a roughness of
// 0.5. The curve takes 0.18 to about 0.19 at exposure 1. Points outside the sun's map count as
// lit.
const char* const kMeshFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_world;
in vec4 v_tint;
in float v_receive;  // 1: the renderer receives shadows
uniform sampler2D u_normal_map;
uniform sampler2D u_orm_map;
uniform sampler2D u_emissive_map;
uniform vec3 u_emissive;
uniform vec4 u_surface;  // occlusion strength, roughness, metal, normal scale
uniform int u_features;  // 1 normal map, 2 specular
uniform float u_alpha_cutoff;  // below 0: no cut
uniform int u_lit;
uniform vec3 u_camera_pos;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_ground_ambient;
uniform float u_exposure;
uniform int u_shadows;
uniform highp sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_matrix;
uniform vec2 u_shadow_texel;  // one texel of the map, and the normal offset in metres
uniform int u_fog_mode;
uniform float u_fog_density;
uniform vec3 u_fog_color;
out vec4 frag_color;
// How much sun reaches the point: four filtered taps of the sun's depth map.
float sun_light(vec3 n) {
    if (u_shadows == 0 || v_receive < 0.5) return 1.0;
    vec4 p = u_shadow_matrix * vec4(v_world + n * u_shadow_texel.y, 1.0);
    vec3 s = p.xyz / p.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float t = u_shadow_texel.x;
    return 0.25 * (texture(u_shadow_map, vec3(s.xy + vec2(-0.5, -0.5) * t, s.z)) +
                   texture(u_shadow_map, vec3(s.xy + vec2(0.5, -0.5) * t, s.z)) +
                   texture(u_shadow_map, vec3(s.xy + vec2(-0.5, 0.5) * t, s.z)) +
                   texture(u_shadow_map, vec3(s.xy + vec2(0.5, 0.5) * t, s.z)));
}
// A filmic curve (the ACES fit): highlights roll off instead of clipping. The
// pre-scale keeps mid grey where it was for exposure 1.
vec3 filmic(vec3 x) {
    x *= 0.75 * u_exposure;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
// The surface's frame from screen derivatives, so meshes need no tangents: t
// along +u, b along +v (up the picture). The world is left-handed, so the
// perpendiculars take the crosses the other way round from a right-handed frame.
vec3 mapped_normal(vec3 n) {
    vec3 m = texture(u_normal_map, v_uv).xyz * 2.0 - 1.0;
    m.xy *= u_surface.w;
    vec3 dp1 = dFdx(v_world), dp2 = dFdy(v_world);
    vec2 duv1 = dFdx(v_uv), duv2 = dFdy(v_uv);
    vec3 dp2perp = cross(n, dp2), dp1perp = cross(dp1, n);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float len = max(dot(t, t), dot(b, b));
    if (len < 1e-20) return n;
    float s = inversesqrt(len);
    return normalize(mat3(t * s, b * s, n) * m);
}
void main() {
    vec4 c = v_tint;
    if ((u_features & 4) != 0) c.rgb *= terrain_albedo(normalize(v_normal), v_world, u_camera_pos);
    else c *= texture(u_base_map, v_uv);
    if (c.a < u_alpha_cutoff) discard;
    vec3 rgb = c.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        if ((u_features & 1) != 0) n = mapped_normal(n);
        vec3 orm = texture(u_orm_map, v_uv).rgb;
        float occlusion = mix(1.0, orm.r, u_surface.x);
        float roughness = clamp(orm.g * u_surface.y, 0.04, 1.0);
        float metal = clamp(orm.b * u_surface.z, 0.0, 1.0);
        vec3 l = -u_light_dir;
        float diffuse = max(dot(n, l), 0.0);
        if (diffuse > 0.0) diffuse *= sun_light(normalize(v_normal));
        vec3 albedo = c.rgb * (1.0 - metal);
        vec3 ambient = mix(u_ground_ambient, u_ambient, n.y * 0.5 + 0.5);
        rgb = albedo * (ambient * occlusion + u_light_color * diffuse);
        if ((u_features & 2) != 0 && diffuse > 0.0) {
            vec3 v = normalize(u_camera_pos - v_world);
            vec3 h = normalize(l + v);
            float a2 = roughness * roughness * roughness * roughness;
            float nh = max(dot(n, h), 0.0);
            float d = a2 / (3.14159 * pow(nh * nh * (a2 - 1.0) + 1.0, 2.0));
            vec3 f0 = mix(vec3(0.04), c.rgb, metal);
            vec3 f = f0 + (1.0 - f0) * pow(1.0 - max(dot(h, v), 0.0), 5.0);
            rgb += f * d * 0.25 * u_light_color * diffuse;
        }
    }
    rgb += u_emissive * texture(u_emissive_map, v_uv).rgb;
    if (u_lit == 1) rgb = filmic(rgb);
    rgb = mix(u_fog_color, rgb, fog_factor(u_fog_mode, u_fog_density, length(v_world - u_camera_pos)));
    frag_color = vec4(pow(max(rgb, vec3(0.0)), vec3(1.0 / 2.2)), c.a);
}
)";

// One triangle that covers the whole screen, made from the vertex id without any buffer: ids 0, 1
// and 2 give (-1, -1), (3, -1) and (-1, 3). Its depth of 1 puts it on the far plane.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A pixel's view ray comes from taking its point on the far plane back to the world and
// subtracting the camera's position. The square root makes the colour leave the horizon quickly:
// at a height of 0.25 it is already half way to the top colour. The small band around u_sun_cos
// softens the disc's edge. Cloud noise adds four octaves, each half as strong as the last; adding
// 0.15 to the height keeps the division finite at the horizon, where the clouds have faded out
// anyway. The colours stay in sRGB throughout, so nothing is encoded at the end.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_proj;
uniform vec3 u_camera_pos;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_bottom;
uniform vec3 u_toward_sun;
uniform vec3 u_sun_color;
uniform float u_sun_cos;    // cosine of the disc's angular radius; above 1: no sun
uniform vec4 u_clouds;      // cover, scale, drift (time x speed), unused
uniform vec3 u_cloud_color;
out vec4 frag_color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec4 far_point = u_inverse_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_camera_pos);
    vec4 c = dir.y >= 0.0 ? mix(u_horizon, u_top, sqrt(dir.y)) : mix(u_horizon, u_bottom, sqrt(-dir.y));
    if (u_sun_cos <= 1.0) {
        float d = dot(dir, u_toward_sun);
        float disc = smoothstep(u_sun_cos - 0.0004, u_sun_cos + 0.0004, d);
        float glow = pow(max(d, 0.0), 48.0);
        c.rgb += u_sun_color * (0.35 * glow + disc);
    }
    if (u_clouds.x > 0.0 && dir.y > 0.0) {
        // A cloud layer overhead: noise over the dome's plane, thinning toward the horizon.
        vec2 p = dir.xz / (dir.y + 0.15) * u_clouds.y + vec2(u_clouds.z, 0.0);
        float n = 0.0, a = 0.5;
        for (int i = 0; i < 4; ++i) {
            n += a * noise(p);
            p *= 2.03;
            a *= 0.5;
        }
        float cover = smoothstep(1.0 - u_clouds.x, 1.15 - u_clouds.x * 0.5, n) * smoothstep(0.0, 0.2, dir.y);
        c.rgb = mix(c.rgb, u_cloud_color, cover * 0.85);
    }
    frag_color = vec4(min(c.rgb, vec3(1.0)), 1.0);
}
)";

// The sun's depth map: the mesh vertex shader, no colour.
const char* const kShadowFragment = R"(
void main() {}
)";

// Camera-facing quads, one instance a particle: corners from the vertex id,
// the frame's cell of the atlas (top row first). Blended as the UI is, in sRGB.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 a_center_size;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_frame;
uniform mat4 u_view_proj;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
uniform vec3 u_camera_pos;
uniform vec2 u_atlas;
out vec2 v_uv;
out vec4 v_color;
out float v_distance;
const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
    vec2 c = kCorners[gl_VertexID];
    vec3 world = a_center_size.xyz + (u_camera_right * c.x + u_camera_up * c.y) * (0.5 * a_center_size.w);
    float column = mod(a_frame, u_atlas.x);
    float row = floor(a_frame / u_atlas.x);
    v_uv = vec2((column + c.x * 0.5 + 0.5) / u_atlas.x, 1.0 - (row + 0.5 - c.y * 0.5) / u_atlas.y);
    v_color = a_color;
    v_distance = length(world - u_camera_pos);
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// The fog factor is 1 for clear air and falls toward 0 with distance. Alpha is left alone in both
// cases, because the blend function multiplies the colour by it afterwards.
const char* const kParticleFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_distance;
uniform sampler2D u_texture;
uniform int u_additive;
uniform int u_fog_mode;
uniform float u_fog_density;
uniform vec3 u_fog_color;
out vec4 frag_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    float f = fog_factor(u_fog_mode, u_fog_density, v_distance);
    // Added light fades out in fog; blended smoke fades into it.
    frag_color = u_additive == 1 ? vec4(c.rgb * f, c.a) : vec4(mix(u_fog_color, c.rgb, f), c.a);
}
)";

// Takes pixel positions with the origin at the bottom left to clip space: on a 1280 x 720 screen
// (0, 0) becomes (-1, -1) and (640, 360) becomes (0, 0).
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

// The picture times the vertex colour. With the font atlas, whose colour is white, the text takes
// the vertex colour and the glyph's coverage scales its alpha.
const char* const kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() { frag_color = texture(u_texture, v_uv) * v_color; }
)";

// The last pass, from the world's picture to the screen: FXAA (edges found by
// luma contrast, blended along them), then the lens of a scope (black outside
// its circle, a dark rim just inside, the glass shading toward it) and the
// edges tinted by a damage flash. The picture is sRGB already; so is the mix.
const char* const kPostVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A pixel is smoothed only where the luma of it and its four diagonal neighbours differs by at
// least an eighth of the brightest, and by at least 0.0312: with a brightest of 0.8 the limit is
// 0.1. The blend direction reaches at most 8 pixels. The wider blend b is dropped for the narrow a
// when its luma leaves the neighbours' range, a sign that it crossed another edge. For a lens of
// radius 300 and rim 10, shading grows from 180 to 290, the rim darkens to 5 percent from about
// 290, and black begins around 300.
const char* const kPostFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec2 u_size;        // pixels
uniform int u_fxaa;
uniform vec4 u_lens;        // centre (pixels), radius (pixels; 0: none), rim (pixels)
uniform float u_lens_shade;
uniform vec4 u_edge_tint;   // colour, strength (0: none)
out vec4 frag_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 fxaa(vec2 uv) {
    vec2 px = 1.0 / u_size;
    vec3 m = texture(u_scene, uv).rgb;
    float l_m = luma(m);
    float l_nw = luma(texture(u_scene, uv + vec2(-1.0, 1.0) * px).rgb);
    float l_ne = luma(texture(u_scene, uv + vec2(1.0, 1.0) * px).rgb);
    float l_sw = luma(texture(u_scene, uv + vec2(-1.0, -1.0) * px).rgb);
    float l_se = luma(texture(u_scene, uv + vec2(1.0, -1.0) * px).rgb);
    float lo = min(l_m, min(min(l_nw, l_ne), min(l_sw, l_se)));
    float hi = max(l_m, max(max(l_nw, l_ne), max(l_sw, l_se)));
    if (hi - lo < max(0.0312, hi * 0.125)) return m;
    // Across the edge's gradient, so the blend runs along the edge.
    vec2 dir = vec2(-((l_nw + l_ne) - (l_sw + l_se)), (l_nw + l_sw) - (l_ne + l_se));
    float reduce = max((l_nw + l_ne + l_sw + l_se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * px;
    vec3 a = 0.5 * (texture(u_scene, uv - dir / 6.0).rgb + texture(u_scene, uv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(u_scene, uv - dir * 0.5).rgb + texture(u_scene, uv + dir * 0.5).rgb);
    float l_b = luma(b);
    return l_b < lo || l_b > hi ? a : b;
}
void main() {
    vec3 c = u_fxaa == 1 ? fxaa(v_uv) : texture(u_scene, v_uv).rgb;
    vec2 p = v_uv * u_size;
    if (u_lens.z > 0.0) {
        float r = length(p - u_lens.xy);
        float glass = u_lens_shade * smoothstep(u_lens.z * 0.6, u_lens.z - u_lens.w, r);
        float rim = smoothstep(u_lens.z - u_lens.w - 1.0, u_lens.z - u_lens.w + 1.0, r);
        float outside = smoothstep(u_lens.z - 1.0, u_lens.z + 1.0, r);
        c *= (1.0 - glass) * mix(1.0, 0.05, rim) * (1.0 - outside);
    }
    if (u_edge_tint.a > 0.0) {
        vec2 d = v_uv * 2.0 - 1.0;
        float e = clamp((sqrt(d.x * d.x * 0.8 + d.y * d.y) - 0.45) / 0.6, 0.0, 1.0);
        c = mix(c, u_edge_tint.rgb, pow(e, 1.5) * u_edge_tint.a);
    }
    frag_color = vec4(c, 1.0);
}
)";

// The order init() takes them in.
const GlShaderSource kPrograms[] = {
    {"mesh", kMeshVertex, kMeshFragment},
    {"sky", kSkyVertex, kSkyFragment},
    {"overlay", kOverlayVertex, kOverlayFragment},
    {"particle", kParticleVertex, kParticleFragment},
    {"shadow", kMeshVertex, kShadowFragment},
    {"post", kPostVertex, kPostFragment},
};

// The driver's whole log for a shader or a program.
template <class GetInt, class GetLog>
std::string info_log(GLuint id, GetInt get_int, GetLog get_log) {
    // The length GL reports counts the closing zero, and may be 0 when there is no log; the buffer
    // then still has one byte to point at. Returning through c_str() cuts the text at the first
    // zero, so no stray zeros end up in the error message.
    GLint size = 0;
    get_int(id, GL_INFO_LOG_LENGTH, &size);
    std::string text(static_cast<std::size_t>(std::max(size, 1)), '\0');
    get_log(id, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.c_str();
}

// Returns 0 with `error` set when the shader does not compile, having deleted it; otherwise the
// caller owns the shader. The stages are joined from four parts in a fixed order: version line,
// fog, terrain functions, then the body that calls them. Vertex shaders get empty strings in the
// middle two places.
GLuint compile(GLenum kind, const char* body, GlDialect dialect, std::string& error) {
    GLuint s = glCreateShader(kind);
    // Fragment shaders share the fog and the terrain's layers (u_base_map, unit 0).
    bool fragment = kind == GL_FRAGMENT_SHADER;
    const char* parts[4] = {gl_shader_header(dialect), fragment ? kFragmentCommon : "",
                            fragment ? terrain_shading_glsl() : "", body};
    // A null length array tells GL that each part ends at its zero byte.
    glShaderSource(s, 4, parts, nullptr);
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

// The span refers to a static array, so it and the shader texts it points to stay valid for the
// whole run.
std::span<const GlShaderSource> gl_shader_programs() { return kPrograms; }

// Needs a current GL context. Returns 0 with `error` naming the program when a stage fails to
// compile or the two do not link, and leaves no shader or program behind in those cases. Otherwise
// the caller owns the returned program.
unsigned gl_link_program(const GlShaderSource& source, GlDialect dialect, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, source.vertex, dialect, error);
    // A failed vertex shader skips the fragment one, so `error` keeps the first failure and the
    // one test of fs below covers both.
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
    // A shader attached to a program lives on until that program goes, so marking both for
    // deletion here is enough whether or not the link worked.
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

// A program with its uniform locations, found by name on first request. A name the linker dropped
// gives -1, which is remembered as well, and GL ignores a uniform set at -1. The glUniform calls
// write to the program in use, so use() must come before them.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint at(const char* name) {
        auto it = locations.find(name);
        if (it == locations.end()) it = locations.emplace(name, glGetUniformLocation(id, name)).first;
        return it->second;
    }
};

// The GL side of one Mesh. `source` does not keep the mesh alive; it tells whether the mesh this
// was uploaded from still exists. skin_vbo stays 0 for a mesh without bone weights, and count is
// the number of indices in the whole mesh, while a draw may take just a part of them.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ebo = 0, skin_vbo = 0;
    GLsizei count = 0;
};

// The mesh program's uniforms, looked up once when it links.
struct MeshUniforms {
    GLint view_proj, skinned, bones, base_map, normal_map, orm_map, emissive_map, emissive, surface, features, alpha_cutoff, lit, camera_pos, light_dir, light_color, ambient, fog_mode,
        fog_density, fog_color, ground_ambient, exposure, shadows, shadow_map, shadow_matrix, shadow_texel, terrain_colors,
        terrain_bands, terrain_bands2, terrain_scale;
    // Runs for the mesh program and again for the shadow program, as locations belong to one
    // program. The shadow program's fragment stage is empty, so names used by shading alone come
    // back as -1 there.
    void locate(GLuint p) {
        auto at = [p](const char* n) { return glGetUniformLocation(p, n); };
        view_proj = at("u_view_proj");
        skinned = at("u_skinned");
        bones = at("u_bones");
        base_map = at("u_base_map");
        normal_map = at("u_normal_map");
        orm_map = at("u_orm_map");
        emissive_map = at("u_emissive_map");
        emissive = at("u_emissive");
        surface = at("u_surface");
        features = at("u_features");
        alpha_cutoff = at("u_alpha_cutoff");
        lit = at("u_lit");
        camera_pos = at("u_camera_pos");
        light_dir = at("u_light_dir");
        light_color = at("u_light_color");
        ambient = at("u_ambient");
        fog_mode = at("u_fog_mode");
        fog_density = at("u_fog_density");
        fog_color = at("u_fog_color");
        ground_ambient = at("u_ground_ambient");
        exposure = at("u_exposure");
        shadows = at("u_shadows");
        shadow_map = at("u_shadow_map");
        shadow_matrix = at("u_shadow_matrix");
        shadow_texel = at("u_shadow_texel");
        terrain_colors = at("u_terrain_colors");
        terrain_bands = at("u_terrain_bands");
        terrain_bands2 = at("u_terrain_bands2");
        terrain_scale = at("u_terrain_scale");
    }
};

// GL state as last set, so a draw sets only what differs; every call that
// reaches GL is counted. `force` sets everything every time (the baseline).
struct StateCache {
    // Stands for a value nobody has set yet. It differs from the ids in use, so the first bind
    // after forget() reaches GL.
    static constexpr GLuint kUnknown = ~0u;
    FrameStats* stats = nullptr;
    bool force = false;
    GLuint program = kUnknown, vao = kUnknown, array_buffer = kUnknown;
    // Units 0-3: a material's maps; 4: the sun's depth map.
    static constexpr int kUnits = 5;
    GLuint textures[kUnits] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown};
    GLuint samplers[kUnits] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown};
    // These slots hold 0 or 1 once set; -1 equals neither, so the first change goes through
    // whichever way it asks.
    int active_unit = -1, cull = -1, blend = -1, depth_test = -1, depth_write = -1;
    GLenum blend_dst = 0;

    // Puts every slot back to unknown but keeps the counters and the force flag. Needed after any
    // GL call made past this cache; otherwise a later set could be skipped although GL holds
    // something else.
    void forget() {
        StateCache fresh;
        fresh.stats = stats;
        fresh.force = force;
        *this = fresh;
    }
    void use(GLuint p) {
        if (!force && p == program) return;
        glUseProgram(p);
        program = p;
        ++stats->binds;
    }
    void bind_vao(GLuint v) {
        if (!force && v == vao) return;
        glBindVertexArray(v);
        vao = v;
        ++stats->binds;
    }
    void bind_array_buffer(GLuint b) {
        if (!force && b == array_buffer) return;
        glBindBuffer(GL_ARRAY_BUFFER, b);
        array_buffer = b;
        ++stats->binds;
    }
    // Chooses the texture unit that glBindTexture and the glTex calls work on. It counts as a
    // state change, not as a bind.
    void unit(int u) {
        if (!force && u == active_unit) return;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        active_unit = u;
        ++stats->state_changes;
    }
    void bind_texture(int u, GLuint id) {
        if (!force && textures[u] == id) return;
        unit(u);
        glBindTexture(GL_TEXTURE_2D, id);
        textures[u] = id;
        ++stats->binds;
    }
    // glBindSampler takes the unit as an argument, so the active unit does not matter here. While
    // a sampler is bound, its filter and wrap settings replace those of the texture on that unit.
    void bind_sampler(int u, GLuint id) {
        if (!force && samplers[u] == id) return;
        glBindSampler(static_cast<GLuint>(u), id);
        samplers[u] = id;
        ++stats->binds;
    }
    // Shared by culling, depth test and blending: `slot` is the cache's own field for that switch,
    // passed by reference so the new value is kept.
    void toggle(GLenum cap, int& slot, bool on) {
        if (!force && slot == static_cast<int>(on)) return;
        if (on) glEnable(cap);
        else glDisable(cap);
        slot = on;
        ++stats->state_changes;
    }
    void set_cull(bool on) { toggle(GL_CULL_FACE, cull, on); }
    void set_depth_test(bool on) { toggle(GL_DEPTH_TEST, depth_test, on); }
    // Blending off, or on with source alpha over `dst` (GL_ONE adds light).
    void set_blend(bool on, GLenum dst = GL_ONE_MINUS_SRC_ALPHA) {
        toggle(GL_BLEND, blend, on);
        // The blend function is sent only while blending is on. With it off, `dst` is not recorded
        // either, so the next switch to blending compares against what GL really has.
        if (on && (force || dst != blend_dst)) {
            glBlendFunc(GL_SRC_ALPHA, dst);
            blend_dst = dst;
            ++stats->state_changes;
        }
    }
    // The depth mask also governs glClear: with writes off, a depth clear changes nothing. That is
    // why the drawing code turns writes on before it clears.
    void set_depth_write(bool on) {
        if (!force && depth_write == static_cast<int>(on)) return;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        depth_write = on;
        ++stats->state_changes;
    }
};

// One instance of a mesh draw: its world matrix, linear tint, normal matrix and
// whether it receives the sun's shadows.
struct MeshInstance {
    mat4 model;
    vec4 tint;
    glm::mat3 normal;
    float receive;
};

// The shader's array size is written as a plain number, so this ties it to the C++ limit: 48 bones
// of three rows each. Changing one without the other stops the build.
static_assert(kMaxBones * 3 == 144, "the mesh shader's u_bones holds three rows per bone");

// Scene colours are authored in sRGB; the mesh shader lights in linear light.
vec3 to_linear(vec3 c) { return glm::pow(glm::max(c, vec3{0.f}), vec3{2.2f}); }
// Alpha is coverage, not light, so it passes through unchanged.
vec4 to_linear(vec4 c) { return {to_linear(vec3(c)), c.a}; }


// The GL side of one picture. `version` is the picture's version at the last upload, and
// `uploaded` covers a picture whose version is still 0, which would otherwise look up to date.
// `mipmapped` is cleared with each upload, because new pixels make the old smaller levels wrong.
struct GpuTexture {
    std::weak_ptr<const TextureData> source;
    GLuint id = 0;
    std::uint64_t version = 0;
    bool uploaded = false;
    bool mipmapped = false;
};


}  // namespace

// All the GL objects and the state that passes between the drawing steps. scene_fbo says where the
// world goes, `u` which program's uniforms a batch writes, and shadows_on whether the sun's map
// may be read. The vectors are kept as members so that their memory is reused from draw to draw.
struct GlRenderer::Impl {
    Program mesh, sky, overlay, particle, shadow, post;
    // The world's picture when a last pass runs over it: colour and depth.
    GLuint post_fbo = 0, post_color = 0, post_depth = 0;
    int post_width = 0, post_height = 0;
    bool fxaa = true;
    GLuint scene_fbo = 0;  // where this frame's world is drawn
    // The mesh vertex shader's uniforms as they are numbered in the shadow program, which need not
    // match those in the mesh program.
    MeshUniforms shadow_u{};
    const MeshUniforms* u = &mu;  // the program the batches draw with
    GLuint shadow_fbo = 0, shadow_texture = 0, shadow_sampler = 0;
    int shadow_size = 0;          // of the allocated map; 0: none
    // The side asked for; shadow_size is the one allocated. ensure_shadow_map() rebuilds the map
    // when the two differ, so a change takes effect at the next shadow pass.
    int wanted_shadow_size = 2048;
    bool shadows_on = false;      // this frame
    mat4 shadow_matrix{1.f};
    float shadow_texel_world = 0.f;
    RenderQueue shadow_queue;
    GLuint particle_vao = 0, particle_vbo = 0;
    // What the particle vertex shader reads once per quad: centre with the size in w, colour, and
    // the cell of the atlas. The attributes set up in init() must follow these fields.
    struct ParticleInstance {
        vec4 center_size;
        vec4 color;
        float frame;
    };
    std::vector<ParticleInstance> particle_instances;
    // The distance to the eye with a pointer into the emitter's own particle list, so sorting
    // moves small pairs. The pointers hold only while that list is unchanged, which is the span of
    // one emitter's draw.
    std::vector<std::pair<float, const Particle*>> particle_order;
    MeshUniforms mu{};
    float max_anisotropy = 1.f;
    // ETC2 pictures are sampled as they are (GL ES 3.0, or a desktop GL with ES 3 formats).
    bool samples_etc2 = false;
    bool compressed_on_gpu = true;
    std::vector<vec4> bone_rows;
    StateCache gl;
    FrameStats* stats = nullptr;
    RenderQueue queue;
    std::vector<MeshInstance> instances;
    GLuint instance_vbo = 0;
    bool baseline = false;
    // What the mesh program's per-material uniforms were last set for.
    const Material* last_material = nullptr;
    const TextureData* last_texture = nullptr;
    const TerrainRenderer* last_terrain = nullptr;
    bool material_known = false;
    int last_skinned = -1;
    GLuint sky_vao = 0;
    GLuint overlay_vao = 0, overlay_vbo = 0, overlay_ebo = 0;
    GLuint text_vao = 0, text_vbo = 0;
    GLuint repeat_sampler = 0, clamp_sampler = 0;
    // The ground's layers: repeated and mipmapped, but without anisotropy, which
    // across a whole screen of ground at grazing angles costs a software driver
    // some forty times the frame.
    GLuint terrain_sampler = 0;
    // Keyed by address without owning the mesh. A freed mesh may leave its address to a new one,
    // so gpu_mesh() checks the weak pointer before it trusts an entry.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // By picture and by whether it is colour (sRGB) or data (linear).
    std::map<std::pair<const TextureData*, bool>, GpuTexture> textures;
    bool ready = false;

    // Calls GL, so the context must still be current. Before init() has finished, `ready` is false
    // and no GL call is made, which lets a renderer that never had a context be destroyed.
    ~Impl() {
        if (!ready) return;
        for (auto& [_, m] : meshes) delete_gpu_mesh(m);
        for (auto& [_, t] : textures) glDeleteTextures(1, &t.id);
        for (Program* p : {&mesh, &sky, &overlay, &particle, &shadow, &post}) glDeleteProgram(p->id);
        if (post_fbo) glDeleteFramebuffers(1, &post_fbo);
        if (post_color) glDeleteTextures(1, &post_color);
        if (post_depth) glDeleteRenderbuffers(1, &post_depth);
        if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
        if (shadow_texture) glDeleteTextures(1, &shadow_texture);
        if (shadow_sampler) glDeleteSamplers(1, &shadow_sampler);
        glDeleteVertexArrays(1, &particle_vao);
        glDeleteBuffers(1, &particle_vbo);
        GLuint vaos[3] = {sky_vao, overlay_vao, text_vao};
        glDeleteVertexArrays(3, vaos);
        GLuint buffers[4] = {overlay_vbo, overlay_ebo, text_vbo, instance_vbo};
        glDeleteBuffers(4, buffers);
        GLuint samplers[3] = {repeat_sampler, clamp_sampler, terrain_sampler};
        glDeleteSamplers(3, samplers);
    }

    static void delete_gpu_mesh(GpuMesh& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
        if (g.skin_vbo) glDeleteBuffers(1, &g.skin_vbo);
    }

    // Returns the GL copy of a mesh, uploading it on first use. The upload happens once: the
    // vertices are taken as fixed for the mesh's life. References into an unordered_map survive
    // later insertions, so the result stays valid until its entry is erased.
    const GpuMesh& gpu_mesh(const std::shared_ptr<const Mesh>& shared) {
        const Mesh& m = *shared;
        auto it = meshes.find(&m);
        if (it != meshes.end()) {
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
        // The index buffer binding is part of the vertex array, so it must be made while g.vao is
        // bound; after that, binding the vertex array brings the indices along.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        mesh_attributes();
        instance_attributes(instance_vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        if (!m.skin.empty()) {
            glGenBuffers(1, &g.skin_vbo);
            glBindBuffer(GL_ARRAY_BUFFER, g.skin_vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.skin.size() * sizeof(SkinWeights)), m.skin.data(),
                         GL_STATIC_DRAW);
            auto stride = static_cast<GLsizei>(sizeof(SkinWeights));
            glEnableVertexAttribArray(3);
            // The joints are bytes passed without normalising, so index 7 reaches the shader as
            // 7.0. Normalised, it would arrive as 7/255 and pick the wrong bone.
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(SkinWeights, joints)));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkinWeights, weights)));
        }
        glBindVertexArray(0);
        // The binds above went to GL directly, so the cache no longer matches. The program and
        // textures are still bound in GL; forgetting merely makes the next sets go through again.
        gl.forget();
        g.count = static_cast<GLsizei>(m.indices.size());
        return meshes.emplace(&m, g).first->second;
    }

    // Attributes 5-13 of the bound vertex array: one MeshInstance per instance.
    static void instance_attributes(GLuint buffer) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
        // A mat4 does not fit one attribute, so each of its four columns takes a location of its
        // own, 5 to 8, one vec4 further into the instance. The divisor of 1 moves to the next
        // instance's value once per instance instead of once per vertex.
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(5 + c);
            glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshInstance, model) + c * sizeof(vec4)));
            glVertexAttribDivisor(5 + c, 1);
        }
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshInstance, tint)));
        glVertexAttribDivisor(9, 1);
        glEnableVertexAttribArray(13);
        glVertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshInstance, receive)));
        glVertexAttribDivisor(13, 1);
        // The normal matrix goes the same way in three vec3 columns, locations 10 to 12. Its
        // columns are packed 12 bytes apart, unlike those of the model matrix.
        for (GLuint c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(10 + c);
            glVertexAttribPointer(10 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshInstance, normal) + c * sizeof(vec3)));
            glVertexAttribDivisor(10 + c, 1);
        }
    }

    // Attributes 0 to 2 from the buffer bound to GL_ARRAY_BUFFER, recorded in the bound vertex
    // array; both must be bound before the call. Shared by the uploaded meshes and the vertex
    // array for texts.
    static void mesh_attributes() {
        auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    }

    // Uploads a picture on first use and again whenever its pixels change;
    // colour pictures as sRGB, so filtering and lighting see linear values.
    GLuint texture(int unit, const std::shared_ptr<const TextureData>& data, bool mipmaps, bool srgb = false) {
        // Pixels that do not fill their size are drawn as plain white.
        bool usable = data && data->width > 0 && data->height > 0 &&
                      (data->compressed ||
                       data->rgba.size() >= static_cast<std::size_t>(data->width) * static_cast<std::size_t>(data->height) * 4);
        const std::shared_ptr<const TextureData>& t = usable ? data : white_texture();
        // One picture used both as colour and as data gets two textures, because the sRGB decoding
        // is part of the texture's format. A null or unusable picture arrives here as the shared
        // white one.
        GpuTexture& g = textures[{t.get(), srgb}];
        if (g.source.lock() != t) {
            // A picture freed and another allocated at the same address.
            if (g.id) glDeleteTextures(1, &g.id);
            g = GpuTexture{};
            g.source = t;
        }
        if (!g.id) glGenTextures(1, &g.id);
        gl.bind_texture(unit, g.id);
        if (!g.uploaded || g.version != t->version) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            g.mipmapped = false;
            if (t->compressed && samples_etc2 && compressed_on_gpu) {
                // Its own mipmaps come with it.
                const CompressedTexture& c = *t->compressed;
                // The sRGB and plain formats hold the same blocks and differ only in how a sample
                // is decoded, so the format can be swapped at upload without touching the data. A
                // format outside the two plain ones is passed as it is.
                const GLenum format = !srgb ? c.gl_format
                                      : c.gl_format == etc2::kRgba8 ? etc2::kSrgb8Alpha8
                                      : c.gl_format == etc2::kRgb8  ? etc2::kSrgb8
                                                                    : c.gl_format;
                for (std::size_t l = 0; l < c.levels.size(); ++l) {
                    const int shift = static_cast<int>(l);
                    // Level l halves the size l times and stops at 1: a 256 x 64 picture has 32 x
                    // 8 at level 3 and 1 x 1 at level 8, where shifting 64 by 8 would give 0.
                    glCompressedTexImage2D(GL_TEXTURE_2D, shift, format, std::max(1, c.width >> shift),
                                           std::max(1, c.height >> shift), 0,
                                           static_cast<GLsizei>(c.levels[l].size()), c.levels[l].data());
                }
                // Names the last level given, 4 for a chain of five. Without it GL expects levels
                // down to 1 x 1 and treats a chain that stops earlier as incomplete.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(c.levels.size()) - 1);
                g.mipmapped = true;
            } else if (t->compressed) {
                // A desktop driver without ES 3 formats: each level decoded here instead.
                const CompressedTexture& c = *t->compressed;
                const bool alpha = c.gl_format == etc2::kRgba8 || c.gl_format == etc2::kSrgb8Alpha8;
                std::vector<std::uint8_t> pixels;
                for (std::size_t l = 0; l < c.levels.size(); ++l) {
                    const int shift = static_cast<int>(l), w = std::max(1, c.width >> shift), h = std::max(1, c.height >> shift);
                    std::string error;
                    if (!etc2::decode(c.levels[l].data(), c.levels[l].size(), w, h, alpha, pixels, error)) {
                        log_error("renderer: " + error);
                        // A level that cannot be decoded is filled with opaque white, so the chain
                        // still has all its levels and the picture stays drawable.
                        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
                    }
                    glTexImage2D(GL_TEXTURE_2D, shift, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
                                 GL_UNSIGNED_BYTE, pixels.data());
                }
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(c.levels.size()) - 1);
                g.mipmapped = true;
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, t->width, t->height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, t->rgba.data());
            }
            g.version = t->version;
            g.uploaded = true;
        }
        // Mipmaps are made when a caller first needs them, which may be long after the upload if
        // earlier callers passed false. A compressed picture brought its own and is skipped.
        if (mipmaps && !g.mipmapped) {
            glGenerateMipmap(GL_TEXTURE_2D);
            g.mipmapped = true;
        }
        return g.id;
    }

    void forget_freed_meshes() {
        // erase() returns the next entry, so the iterator moves on by itself in that branch and is
        // stepped by hand in the other.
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

    // Draws the gradient, sun disc and clouds behind everything else. The disc sits opposite to
    // the direction the light travels, as sun() gives it, so a directional light in the scene also
    // moves the disc; its colour and size come from the gradient.
    void draw_sky(const Camera& cam, const mat4& view_proj, const SkyGradient& g) {
        gl.use(sky.id);
        glUniformMatrix4fv(sky.at("u_inverse_view_proj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(view_proj)));
        glUniform3fv(sky.at("u_camera_pos"), 1, glm::value_ptr(cam.transform().position()));
        glUniform4fv(sky.at("u_top"), 1, glm::value_ptr(g.top));
        glUniform4fv(sky.at("u_horizon"), 1, glm::value_ptr(g.horizon));
        glUniform4fv(sky.at("u_bottom"), 1, glm::value_ptr(g.bottom));
        vec3 dir, color;
        sun(dir, color);
        glUniform3fv(sky.at("u_toward_sun"), 1, glm::value_ptr(-dir));
        glUniform3fv(sky.at("u_sun_color"), 1, glm::value_ptr(vec3(g.sun_color)));
        // The cosine of a real angle is at most 1, so 2 tells the shader that there is no sun.
        glUniform1f(sky.at("u_sun_cos"), g.has_sun ? std::cos(glm::radians(g.sun_size)) : 2.f);
        // The product is taken in double and wrapped at 1000 before it becomes a float, so the
        // clouds still move smoothly after a long session. At speed 1, 100 seconds give a drift of
        // 1.
        float drift = World::exists() ? static_cast<float>(std::fmod(time().time * 0.01 * g.cloud_speed, 1000.0)) : 0.f;
        glUniform4f(sky.at("u_clouds"), g.cloud_cover, g.cloud_scale, drift, 0.f);
        glUniform3fv(sky.at("u_cloud_color"), 1, glm::value_ptr(vec3(g.cloud_color)));
        // With the depth test off GL writes no depth either, so the depth buffer keeps its cleared
        // value and the world is drawn over the sky.
        gl.set_depth_test(false);
        gl.set_blend(false);
        // The vertex array holds no attributes; the shader works from the vertex id, but core GL
        // refuses to draw with none bound.
        gl.bind_vao(sky_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats->draw_calls;
        ++stats->triangles;
    }

    // The sun: the scene's directional light (scene data the game may change),
    // or without one the sky's own sun.
    static void sun(vec3& direction, vec3& color) {
        direction = {0.f, -1.f, 0.f};
        color = vec3{0.f};
        auto sky_data = get_sky(render_settings().sky);
        if (const Light* l = Light::main_directional()) {
            direction = glm::normalize(l->transform().forward());
            color = to_linear(vec3(l->color)) * l->intensity;
        } else if (sky_data && sky_data->has_sun) {
            direction = sky_data->sun_direction();
            color = to_linear(vec3(sky_data->sun_color)) * sky_data->sun_intensity;
        }
    }

    // Makes the depth texture and its framebuffer, or keeps them when the size is unchanged. A
    // size of 0 frees the old map and means no shadows. Returns whether there is a map to draw
    // into.
    bool ensure_shadow_map() {
        if (shadow_size == wanted_shadow_size) return shadow_size > 0;
        if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
        if (shadow_texture) glDeleteTextures(1, &shadow_texture);
        shadow_fbo = shadow_texture = 0;
        shadow_size = wanted_shadow_size;
        if (shadow_size <= 0) return false;
        glGenTextures(1, &shadow_texture);
        gl.bind_texture(4, shadow_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size, shadow_size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glGenFramebuffers(1, &shadow_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture, 0);
        GLenum none = GL_NONE;
        // There is no colour attachment, so drawing and reading colour are both turned off for
        // this framebuffer.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            log_error("renderer: the shadow map's framebuffer is incomplete; no shadows");
            // Setting both sizes to 0 makes the next call return false at the first test, so a
            // driver that refuses the map is not asked again, and logs once, until
            // set_shadow_size() asks for another size.
            wanted_shadow_size = shadow_size = 0;
        }
        return complete;
    }

    // The offscreen picture the last pass reads, sized to the screen; false
    // (with one log line) when the driver cannot make it.
    bool ensure_post_target(int width, int height) {
        if (post_fbo && post_width == width && post_height == height) return true;
        if (post_fbo == ~0u) return false;  // failed before
        if (!post_fbo) {
            glGenFramebuffers(1, &post_fbo);
            glGenTextures(1, &post_color);
            glGenRenderbuffers(1, &post_depth);
        }
        post_width = width;
        post_height = height;
        // On a change of size the same texture and renderbuffer names get new storage. Plain RGBA8
        // rather than an sRGB format, because the shaders that draw here already encode their
        // output.
        gl.bind_texture(0, post_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There is a single level and no mipmaps, so the range of levels ends at 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, post_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, post_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, post_color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, post_depth);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
        if (!complete) {
            log_error("renderer: the offscreen picture's framebuffer is incomplete; no FXAA or lens");
            glDeleteFramebuffers(1, &post_fbo);
            glDeleteTextures(1, &post_color);
            glDeleteRenderbuffers(1, &post_depth);
            post_fbo = ~0u;
            post_color = post_depth = 0;
        }
        return complete;
    }

    // The world's picture onto `target` through FXAA and the lens and edge tint.
    void draw_post(GLuint target, int width, int height, const PostEffects& effects) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        gl.use(post.id);
        glUniform1i(post.at("u_scene"), 0);
        glUniform2f(post.at("u_size"), static_cast<float>(width), static_cast<float>(height));
        // The pass may run for a lens or a tint alone, so smoothing has its own switch and stays
        // off when it was turned off or in the baseline.
        glUniform1i(post.at("u_fxaa"), fxaa && !baseline ? 1 : 0);
        glUniform4f(post.at("u_lens"), effects.lens_center.x, effects.lens_center.y, effects.lens_radius, effects.lens_rim);
        glUniform1f(post.at("u_lens_shade"), effects.lens_shade);
        glUniform4fv(post.at("u_edge_tint"), 1, glm::value_ptr(glm::clamp(effects.edge_tint, vec4{0.f}, vec4{1.f})));
        gl.bind_texture(0, post_color);
        gl.bind_sampler(0, clamp_sampler);
        gl.set_depth_test(false);
        gl.set_blend(false);
        // The screen triangle winds counter-clockwise while clockwise faces are the front ones, so
        // culling must be off for it to show.
        gl.set_cull(false);
        gl.bind_vao(sky_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats->draw_calls;
        ++stats->triangles;
    }

    // The sun's depth map over the part of the level `cam` sees, out to the
    // shadow distance: the box of that slice of the view in the sun's frame.
    void draw_shadow_map(const Camera& cam, float aspect, int width, int height) {
        shadows_on = false;
        vec3 dir, color;
        sun(dir, color);
        const auto& rs = render_settings();
        // A direction with y at or above -0.02 is a sun lower than about 1.1 degrees over the
        // horizon, or below it.
        if (!rs.shadows || glm::dot(color, color) <= 0.f || dir.y >= -0.02f || !ensure_shadow_map()) return;
        const Transform& t = cam.transform();
        float fov = glm::clamp(cam.field_of_view, 0.01f, 179.f);
        float near_d = std::max(cam.near_clip, 0.05f), far_d = rs.shadow_reach(fov, cam.far_clip);
        if (far_d <= near_d) return;
        // Half the height and width of the view at a distance of 1. With 60 degrees and an aspect
        // of 16:9 they are 0.577 and 1.026, so at 50 m the slice reaches 51.3 m to each side.
        float ty = std::tan(glm::radians(fov) * 0.5f), tx = ty * aspect;
        // lookAt needs an up vector that is not parallel to the view; for a sun almost straight
        // overhead +y would be, so +z takes over.
        vec3 up = std::abs(dir.y) > 0.99f ? vec3{0.f, 0.f, 1.f} : vec3{0.f, 1.f, 0.f};
        // The eye is the world's origin, not the camera, so the sun's frame only turns with the
        // sun. The texel grid below is thereby fixed to the world, which snapping the centre
        // depends on.
        mat4 view = glm::lookAt(vec3{0.f}, dir, up);
        vec3 lo{1e30f}, hi{-1e30f};
        // The bits of i choose the corner: 1 for right or left, 2 for top or bottom, 4 for the far
        // or near end. The camera looks along +z, so d is also the z of the corner.
        for (int i = 0; i < 8; ++i) {
            float d = i & 4 ? far_d : near_d;
            vec3 w = t.position() + t.rotation() * vec3{(i & 1 ? 1.f : -1.f) * tx * d, (i & 2 ? 1.f : -1.f) * ty * d, d};
            vec3 v = vec3(view * vec4(w, 1.f));
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // A square map whose side moves in 4 m steps and whose centre moves in
        // whole texels, so shadow edges hold still while the view turns.
        float side = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) / 4.f) * 4.f;
        float texel = side / static_cast<float>(shadow_size);
        vec2 c{std::floor((lo.x + hi.x) * 0.5f / texel) * texel, std::floor((lo.y + hi.y) * 0.5f / texel) * texel};
        float half = side * 0.5f;
        // Casters up to 200 m toward the sun from the slice still shade it.
        mat4 proj = glm::ortho(c.x - half, c.x + half, c.y - half, c.y + half, -hi.z - 200.f, -lo.z);
        mat4 light_vp = proj * view;
        shadow_texel_world = texel;
        // Moves clip space from -1..1 to 0..1 on all three axes, so the shader can use x and y as
        // texture coordinates and z as the depth to compare.
        const mat4 to_unit = glm::translate(mat4(1.f), vec3{0.5f}) * glm::scale(mat4(1.f), vec3{0.5f});
        shadow_matrix = to_unit * light_vp;

        shadow_queue.build(cam, light_vp, !baseline, !baseline, true);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
        glViewport(0, 0, shadow_size, shadow_size);
        // Must come before the clear, which the depth mask would otherwise block.
        gl.set_depth_write(true);
        glClear(GL_DEPTH_BUFFER_BIT);
        gl.set_depth_test(true);
        gl.set_blend(false);
        // Both sides of a surface cast, so an open or single-sided mesh still throws a shadow.
        gl.set_cull(false);
        // Pushes the stored depth a little away from the sun, more on slopes, so that a lit
        // surface does not shade itself through the map's limited precision. It is not in the
        // state cache and so is turned off by hand below.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.f);
        gl.use(shadow.id);
        // With `u` away from mu, draw_batch() skips the materials and writes bones and the skinned
        // flag to the shadow program.
        u = &shadow_u;
        // The skinned flag is a uniform and each program has its own, so what was last set says
        // nothing about the other program. It is forgotten on the way in and again on the way out.
        last_skinned = -1;
        glUniformMatrix4fv(shadow_u.view_proj, 1, GL_FALSE, glm::value_ptr(light_vp));
        // draw_batch() reads the bone palettes from `queue`, so the shadow queue takes its place
        // while the batches are drawn; the swap back returns both.
        std::swap(queue, shadow_queue);
        for (const DrawBatch& b : queue.batches) draw_batch(queue.opaque, b.first, b.count);
        std::swap(queue, shadow_queue);
        u = &mu;
        last_skinned = -1;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
        glViewport(0, 0, width, height);
        gl.bind_texture(4, shadow_texture);
        gl.bind_sampler(4, shadow_sampler);
        shadows_on = true;
    }

    // Sets what is the same for all meshes of one camera. It runs after draw_shadow_map(), since
    // it passes on shadows_on and the matrix found there. Colours go in as linear light, to match
    // the mesh shader.
    void set_scene_uniforms(const Camera& cam, const mat4& view_proj) {
        const auto& rs = render_settings();
        gl.use(mesh.id);
        glUniformMatrix4fv(mu.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
        glUniform3fv(mu.camera_pos, 1, glm::value_ptr(cam.transform().position()));
        vec3 light_dir, light_color;
        sun(light_dir, light_color);
        auto sky_data = get_sky(rs.sky);
        glUniform3fv(mu.light_dir, 1, glm::value_ptr(light_dir));
        glUniform3fv(mu.light_color, 1, glm::value_ptr(light_color));
        glUniform3fv(mu.ambient, 1, glm::value_ptr(to_linear(vec3(rs.ambient_color))));
        // Without a ground colour of its own the sky uses the plain ambient for both halves, and
        // the shader's mix by normal direction then gives the same light from all sides.
        vec4 ground = sky_data && sky_data->has_ground_ambient ? sky_data->ground_ambient : rs.ambient_color;
        glUniform3fv(mu.ground_ambient, 1, glm::value_ptr(to_linear(vec3(ground))));
        glUniform1f(mu.exposure, sky_data ? sky_data->exposure : 1.f);
        glUniform1i(mu.shadows, shadows_on ? 1 : 0);
        // Set even without shadows: samplers start out on unit 0, and GL refuses a draw in which a
        // shadow sampler and a plain one share a unit.
        glUniform1i(mu.shadow_map, 4);
        glUniformMatrix4fv(mu.shadow_matrix, 1, GL_FALSE, glm::value_ptr(shadow_matrix));
        // The second number moves the looked-up point along its normal by one and a half texels,
        // about 4 cm for a 52 m map of 2048, which keeps surfaces from shading themselves.
        glUniform2f(mu.shadow_texel, shadow_size > 0 ? 1.f / static_cast<float>(shadow_size) : 0.f,
                    1.5f * shadow_texel_world);
        // The shader keeps 0 for no fog, so the setting's modes are moved up by one.
        glUniform1i(mu.fog_mode, rs.fog ? static_cast<int>(rs.fog_mode) + 1 : 0);
        glUniform1f(mu.fog_density, rs.fog_density);
        glUniform3fv(mu.fog_color, 1, glm::value_ptr(to_linear(vec3(rs.fog_color))));
        glUniform1i(mu.base_map, 0);
        glUniform1i(mu.normal_map, 1);
        glUniform1i(mu.orm_map, 2);
        glUniform1i(mu.emissive_map, 3);
    }

    // The base, normal, packed and emissive maps and uniforms of a material (or
    // of a renderer's plain colour and texture), when they differ from the last.
    void set_material(const DrawItem& item) {
        const Material* mat = item.material;
        // Terrain is told apart only for renderers without a material; one with a material is
        // drawn as an ordinary surface.
        const auto* terrain = mat ? nullptr : dynamic_cast<const TerrainRenderer*>(item.renderer);
        // The comparison is by address. draw_meshes() clears material_known for each camera, so an
        // address left from an earlier pass cannot pass for the current material.
        if (!gl.force && material_known && mat == last_material && item.texture == last_texture && terrain == last_terrain)
            return;
        material_known = true;
        last_material = mat;
        last_texture = item.texture;
        last_terrain = terrain;
        int features = 0;
        if (mat) {
            // A texture named on the renderer itself takes the place of the material's base map,
            // while the other maps still come from the material.
            bind_map(0, item.renderer->texture.empty() ? mat->base_texture : item.renderer->texture_data(), true);
            bind_map(1, mat->normal_texture, false);
            bind_map(2, mat->orm_texture, false);
            bind_map(3, mat->emissive_texture, true);
            features = (mat->normal_texture ? 1 : 0) | 2;
            glUniform3fv(mu.emissive, 1, glm::value_ptr(to_linear(mat->emissive)));
            glUniform4f(mu.surface, mat->occlusion_strength, mat->roughness, mat->metallic, mat->normal_scale);
            // Alpha is never below -1, so that value turns the cut off.
            glUniform1f(mu.alpha_cutoff, mat->alpha_mode == AlphaMode::mask ? mat->alpha_cutoff : -1.f);
        } else {
            bind_map(0, item.renderer->texture_data(), true);
            bind_map(1, nullptr, false);
            bind_map(2, nullptr, false);
            bind_map(3, nullptr, true);
            glUniform3f(mu.emissive, 0.f, 0.f, 0.f);
            // A plain surface: no occlusion, fully rough, not metal. With features at 0 it gets no
            // highlight either, so only the diffuse light and ambient show.
            glUniform4f(mu.surface, 0.f, 1.f, 0.f, 1.f);
            glUniform1f(mu.alpha_cutoff, -1.f);
            if (terrain) {
                TerrainShading t = terrain->shading();
                // Reads eight vec4 in a row starting at the first colour, so the colours must lie
                // side by side in the shading data.
                glUniform4fv(mu.terrain_colors, 8, glm::value_ptr(t.colors[0]));
                glUniform4fv(mu.terrain_bands, 1, glm::value_ptr(t.bands));
                glUniform4fv(mu.terrain_bands2, 1, glm::value_ptr(t.bands2));
                glUniform4fv(mu.terrain_scale, 1, glm::value_ptr(t.scale));
                features = 4;
                // Replaces the repeat sampler that bind_map() has just put on unit 0, so it must
                // come after it. The next material's bind_map() puts the other one back.
                gl.bind_sampler(0, terrain_sampler);
                stats->state_changes += 4;
            }
        }
        glUniform1i(mu.features, features);
        stats->state_changes += 4;
        // Safe to skip together with the rest on an unchanged material, since culling depends on
        // nothing else here.
        gl.set_cull(!(mat && mat->double_sided));
    }

    // Writes through `u`, so it reaches the program the batches are drawn with, which must be the
    // one in use.
    void set_skinned(bool on) {
        if (!gl.force && last_skinned == static_cast<int>(on)) return;
        glUniform1i(u->skinned, on ? 1 : 0);
        last_skinned = on;
        ++stats->state_changes;
    }

    // What `cam` sees of the meshes: opaque batches, then blended parts far to near.
    int draw_meshes(const Camera& cam, const mat4& view_proj) {
        queue.build(cam, view_proj, !baseline, !baseline);
        stats->culled += queue.culled;
        gl.use(mesh.id);
        material_known = false;
        last_skinned = -1;
        // draw_text_meshes() leaves this at 0 in the same program, so it is set again for each
        // camera.
        glUniform1i(mu.lit, 1);
        gl.set_depth_test(true);
        gl.set_blend(false);
        gl.set_depth_write(true);
        for (const DrawBatch& b : queue.batches) draw_batch(queue.opaque, b.first, b.count);
        gl.set_blend(true);
        gl.set_depth_write(false);
        // One item at a time, since batching would break the far to near order that blending
        // needs. Depth is tested but not written, so a blended surface is hidden by walls yet does
        // not hide what is blended after it.
        for (std::uint32_t i = 0; i < queue.transparent.size(); ++i) draw_batch(queue.transparent, i, 1);
        // Writes go back on because the next camera's depth clear needs them.
        gl.set_depth_write(true);
        return static_cast<int>(queue.opaque.size() + queue.transparent.size());
    }

    // White is neutral for the maps a surface lacks: it multiplies the factors by 1. The repeat
    // sampler filters between mipmaps, and a texture without them would read as black, so they are
    // always asked for here.
    void bind_map(int unit, const std::shared_ptr<const TextureData>& data, bool srgb) {
        texture(unit, data ? data : white_texture(), true, srgb);
        gl.bind_sampler(unit, repeat_sampler);
    }

    void upload_instances() {
        gl.bind_array_buffer(instance_vbo);
        // Gives the buffer new storage each time, so a draw still waiting in the driver keeps its
        // old instances. The vertex arrays refer to the buffer by name and see the new data
        // without being set up again.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
                     GL_STREAM_DRAW);
        ++stats->state_changes;
    }

    // Items [first, first + count) share mesh, part and material: one draw.
    void draw_batch(const std::vector<DrawItem>& items, std::uint32_t first, std::uint32_t count) {
        // The first item speaks for the whole batch: its material, bone palette, mesh and index
        // range serve all instances, while the matrix, tint and shadow flag are taken from each
        // item.
        const DrawItem& item = items[first];
        if (u == &mu) set_material(item);
        if (item.palette >= 0) {
            const auto& palette = queue.palettes[static_cast<std::size_t>(item.palette)];
            bone_rows.resize(palette.size() * 3);
            // glm stores matrices by column, so palette[b][c][row] gathers one row across the four
            // columns. The shader takes three such rows per bone and leaves out the fourth, which
            // is 0, 0, 0, 1 for a world matrix.
            for (std::size_t b = 0; b < palette.size(); ++b)
                for (int row = 0; row < 3; ++row)
                    bone_rows[b * 3 + static_cast<std::size_t>(row)] =
                        vec4{palette[b][0][row], palette[b][1][row], palette[b][2][row], palette[b][3][row]};
            set_skinned(true);
            glUniform4fv(u->bones, static_cast<GLsizei>(bone_rows.size()), glm::value_ptr(bone_rows[0]));
            ++stats->state_changes;
        } else {
            set_skinned(false);
        }
        instances.clear();
        for (std::uint32_t i = first; i < first + count; ++i) {
            const DrawItem& it = items[i];
            // The bones already lead from the mesh to the world, so a skinned item has no matrix
            // of its own to add.
            mat4 model = it.palette >= 0 ? mat4(1.f) : it.renderer->transform().local_to_world();
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scale: stretching x by 2 halves the normal's x. The vertex shader's skinned branch
            // does not read it.
            instances.push_back({model, to_linear(it.color), glm::transpose(glm::inverse(glm::mat3(model))),
                                 it.renderer->receive_shadows ? 1.f : 0.f});
        }
        upload_instances();
        const GpuMesh& g = gpu_mesh(item.renderer->mesh_handle());
        gl.bind_vao(g.vao);
        // GL takes the start as a byte offset into the index buffer: first_index 300 begins at
        // byte 1200.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.index_count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.first_index) * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(count));
        ++stats->draw_calls;
        // A part of 36 indices drawn 10 times counts as 120 triangles.
        stats->triangles += static_cast<std::int64_t>(item.index_count / 3) * count;
    }

    // Every live emitter this camera sees: far to near, each one instanced draw.
    int draw_particles(const Camera& cam, const mat4& view_proj) {
        std::vector<std::pair<float, const ParticleEmitter*>> order;
        vec3 eye = cam.transform().position();
        for (const ParticleEmitter* e : ParticleEmitter::all()) {
            if (!e->awoken() || !e->is_active_and_enabled() || e->particles().empty() ||
                !cam.draws_layer(e->game_object().layer()))
                continue;
            order.emplace_back(glm::distance(eye, e->transform().position()), e);
        }
        if (order.empty()) return 0;
        // Whole emitters are ordered by the distance to their own position, so the particles of
        // two that overlap are not mixed with each other. The stable sort keeps the listed order
        // for equal distances, which avoids flicker.
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        const auto& rs = render_settings();
        gl.use(particle.id);
        glUniformMatrix4fv(particle.at("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view_proj));
        glUniform3fv(particle.at("u_camera_right"), 1, glm::value_ptr(cam.transform().right()));
        glUniform3fv(particle.at("u_camera_up"), 1, glm::value_ptr(cam.transform().up()));
        glUniform3fv(particle.at("u_camera_pos"), 1, glm::value_ptr(eye));
        glUniform1i(particle.at("u_fog_mode"), rs.fog ? static_cast<int>(rs.fog_mode) + 1 : 0);
        glUniform1f(particle.at("u_fog_density"), rs.fog_density);
        // Passed in sRGB, unlike the mesh shader's fog colour, because the particle shader does
        // not encode its result.
        glUniform3fv(particle.at("u_fog_color"), 1, glm::value_ptr(vec3(rs.fog_color)));
        glUniform1i(particle.at("u_texture"), 0);
        gl.set_depth_test(true);
        gl.set_cull(false);
        // The quads are tested against the world's depth but leave none, or the transparent
        // corners of one would cut holes into those behind it.
        gl.set_depth_write(false);
        gl.bind_vao(particle_vao);
        gl.bind_array_buffer(particle_vbo);
        int draws = 0;
        for (auto& [_, e] : order) {
            bool additive = e->blend == ParticleBlend::additive;
            particle_order.clear();
            for (const Particle& p : e->particles()) particle_order.emplace_back(glm::distance(eye, p.position), &p);
            // Blended ones far to near; added light needs no order.
            if (!additive)
                std::stable_sort(particle_order.begin(), particle_order.end(), [](auto& a, auto& b) { return a.first > b.first; });
            particle_instances.clear();
            for (auto& [__, p] : particle_order)
                particle_instances.push_back({vec4(p->position, e->size_of(*p)), glm::clamp(e->color_of(*p), vec4{0.f}, vec4{1.f}),
                                              static_cast<float>(e->frame_of(*p))});
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_instances.size() * sizeof(ParticleInstance)),
                         particle_instances.data(), GL_STREAM_DRAW);
            // At least one column and row, because the shader divides by both.
            glUniform2f(particle.at("u_atlas"), static_cast<float>(std::max(e->atlas_columns, 1)),
                        static_cast<float>(std::max(e->atlas_rows, 1)));
            glUniform1i(particle.at("u_additive"), additive ? 1 : 0);
            // Added light sums onto the picture, which gives the same result in any order; that is
            // why the sort above is skipped for it.
            gl.set_blend(true, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            texture(0, e->texture_data(), true);
            gl.bind_sampler(0, clamp_sampler);
            // Six corners a quad, which the shader looks up by vertex id, once for each particle.
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particle_instances.size()));
            ++stats->draw_calls;
            stats->triangles += 2 * static_cast<std::int64_t>(particle_instances.size());
            ++draws;
        }
        gl.set_depth_write(true);
        gl.set_blend(true, GL_ONE_MINUS_SRC_ALPHA);
        return draws;
    }

    // Draws texts placed in the world with the mesh program, unlit. The shared state is set up at
    // the first text that has something to draw, so a camera that sees none pays nothing.
    void draw_text_meshes(const Camera& cam) {
        std::vector<MeshVertex> verts;
        bool started = false;
        for (const TextMesh* t : TextMesh::all()) {
            if (!t->awoken() || !t->is_active_and_enabled() || t->text.empty() ||
                !cam.draws_layer(t->game_object().layer()))
                continue;
            verts.clear();
            for (const GlyphQuad& q : t->local_quads()) {
                // Two triangles from opposite corners, sharing the diagonal from min to max. The
                // texture corners follow in the same order, so each must change with the other.
                const vec2 corner[6] = {q.min, {q.min.x, q.max.y}, q.max, q.min, q.max, {q.max.x, q.min.y}};
                const vec2 uv[6] = {q.uv_min, {q.uv_min.x, q.uv_max.y}, q.uv_max,
                                    q.uv_min, q.uv_max, {q.uv_max.x, q.uv_min.y}};
                for (int i = 0; i < 6; ++i) verts.push_back({vec3(corner[i], 0.f), vec3{0.f, 0.f, -1.f}, uv[i]});
            }
            if (verts.empty()) continue;
            if (!started) {
                started = true;
                gl.use(mesh.id);
                glUniform1i(mu.lit, 0);
                set_skinned(false);
                glUniform1i(mu.features, 0);
                glUniform1f(mu.alpha_cutoff, -1.f);
                glUniform3f(mu.emissive, 0.f, 0.f, 0.f);
                // The uniforms just set belong to no material, so the next set_material() must not
                // take the last one as still in place.
                material_known = false;
                // The shader samples the emissive map even for unlit surfaces, so unit 3 needs a
                // picture although the emissive colour is black.
                bind_map(3, nullptr, true);
                gl.set_blend(true);
                gl.set_depth_write(false);
                // A text can be read from behind as well, mirrored.
                gl.set_cull(false);
            }
            instances.assign(1, {t->transform().local_to_world(), to_linear(glm::clamp(t->color, vec4{0.f}, vec4{1.f})), glm::mat3(1.f), 0.f});
            upload_instances();
            // Taken after the quads are made: a glyph rasterised on the way has raised the atlas
            // version, and this call then uploads the new pixels before they are drawn.
            texture(0, Font::ui().atlas(), false);
            gl.bind_sampler(0, clamp_sampler);
            gl.bind_vao(text_vao);
            gl.bind_array_buffer(text_vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
            ++stats->draw_calls;
            stats->triangles += static_cast<std::int64_t>(verts.size() / 3);
        }
        gl.set_depth_write(true);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// Needs a current GL context. Returns false at the first program that does not build, with the
// reason in `error`; `ready` then stays false and the render calls return at once.
bool GlRenderer::init(std::string& error) {
    auto& d = *impl_;
    // In the same order as kPrograms. The assertion checks the count but not the order, so a new
    // program must go into the same place in both.
    Program* programs[] = {&d.mesh, &d.sky, &d.overlay, &d.particle, &d.shadow, &d.post};
    static_assert(std::size(programs) == std::size(kPrograms));
    for (std::size_t i = 0; i < std::size(kPrograms); ++i) {
        if (!(programs[i]->id = gl_link_program(kPrograms[i], kGlBuildDialect, error))) return false;
    }
    d.mu.locate(d.mesh.id);
    d.shadow_u.locate(d.shadow.id);
    glGenSamplers(1, &d.shadow_sampler);
    glSamplerParameteri(d.shadow_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(d.shadow_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(d.shadow_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(d.shadow_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how much of the point is lit instead of a depth: 1
    // where it is no farther from the sun than the stored value. Linear filtering then blends four
    // such answers, which softens the edge.
    glSamplerParameteri(d.shadow_sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(d.shadow_sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenBuffers(1, &d.instance_vbo);
    glGenVertexArrays(1, &d.sky_vao);

    glGenVertexArrays(1, &d.overlay_vao);
    glGenBuffers(1, &d.overlay_vbo);
    glGenBuffers(1, &d.overlay_ebo);
    glBindVertexArray(d.overlay_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.overlay_vbo);
    // Bound while overlay_vao is, so the vertex array remembers it.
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
    // Texts go through the mesh program and need the same attributes as a mesh, from a buffer
    // refilled for each text, with the shared instance buffer for the matrix and tint.
    Impl::mesh_attributes();
    Impl::instance_attributes(d.instance_vbo);
    glBindVertexArray(0);

    glGenVertexArrays(1, &d.particle_vao);
    glGenBuffers(1, &d.particle_vbo);
    glBindVertexArray(d.particle_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.particle_vbo);
    auto pstride = static_cast<GLsizei>(sizeof(Impl::ParticleInstance));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(offsetof(Impl::ParticleInstance, center_size)));
    // Particles have no per-vertex data, so all three attributes step once per instance.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(offsetof(Impl::ParticleInstance, color)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<void*>(offsetof(Impl::ParticleInstance, frame)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    glGenSamplers(1, &d.repeat_sampler);
    glSamplerParameteri(d.repeat_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(d.repeat_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // This filter reads mipmaps, so a picture sampled through it must have been requested with
    // them.
    glSamplerParameteri(d.repeat_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(d.repeat_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Anisotropic filtering where the driver has it (an extension on both GLs).
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
#ifdef VARNOK_GLES
    d.samples_etc2 = true;
#endif
    for (GLint i = 0; i < extensions; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && (std::strcmp(e, "GL_EXT_texture_filter_anisotropic") == 0 ||
                  std::strcmp(e, "GL_ARB_texture_filter_anisotropic") == 0)) {
            glGetFloatv(kMaxAnisotropyLimit, &d.max_anisotropy);
            // Four samples at most, even where the driver offers more, and fewer where its limit
            // is lower.
            glSamplerParameterf(d.repeat_sampler, kMaxAnisotropy, std::min(d.max_anisotropy, 4.f));
        }
        // This extension brings the ES 3 formats, ETC2 among them, to desktop GL. Without it
        // texture() decodes the levels on the CPU.
        if (e && std::strcmp(e, "GL_ARB_ES3_compatibility") == 0) d.samples_etc2 = true;
    }
    glGenSamplers(1, &d.terrain_sampler);
    glSamplerParameteri(d.terrain_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(d.terrain_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(d.terrain_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(d.terrain_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &d.clamp_sampler);
    glSamplerParameteri(d.clamp_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(d.clamp_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Reads the first level alone, so the font atlas, the UI's pictures and the offscreen picture
    // work without mipmaps.
    glSamplerParameteri(d.clamp_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(d.clamp_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Meshes wind their front faces clockwise, the opposite of GL's default. Set once here; the
    // drawing code switches culling on and off but does not change the side.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    d.ready = true;
    return true;
}

// Takes effect at the next render_world(), which hands it to the state cache as its force flag,
// leaves FXAA out and passes it to the queues.
void GlRenderer::set_baseline(bool on) { impl_->baseline = on; }
// 0 turns shadows off. The map itself is rebuilt later, in the next shadow pass, so no GL call is
// made here.
void GlRenderer::set_shadow_size(int texels) { impl_->wanted_shadow_size = std::clamp(texels, 0, 4096); }
void GlRenderer::set_fxaa(bool on) { impl_->fxaa = on; }
// Both queues get the same setting, so a mesh and its shadow follow the same rule.
void GlRenderer::set_levels_of_detail(bool on) { impl_->queue.levels_of_detail = impl_->shadow_queue.levels_of_detail = on; }

// Applies to pictures uploaded from now on; those already on the GPU stay as they are until their
// version changes.
void GlRenderer::set_compressed_on_gpu(bool on) { impl_->compressed_on_gpu = on; }

// Draws into the framebuffer bound at the call and leaves it bound at the end, so the overlay can
// follow straight on. The counters start from zero even when nothing can be drawn.
void GlRenderer::render_world(int width, int height, const PostEffects& effects) {
    auto& d = *impl_;
    stats_ = {};
    if (!d.ready || width <= 0 || height <= 0) return;
    auto started = std::chrono::steady_clock::now();
    d.stats = &stats_;
    d.gl.stats = &stats_;
    // Set before forget(), which carries the flag over into the fresh cache.
    d.gl.force = d.baseline;
    // Whatever else drew last frame (the overlay) left the state unknown.
    d.gl.forget();
    // After forget(), so that a texture id freed here and handed out again is not mistaken for one
    // still bound.
    d.forget_freed_meshes();
    d.forget_freed_textures();
    GLint target = 0;
    // The target is asked for rather than taken to be 0, since the caller may draw into a
    // framebuffer of its own.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    d.scene_fbo = static_cast<GLuint>(target);
    // The baseline draws as the renderer did before its last pass.
    const bool post = (d.fxaa && !d.baseline) || effects.any();
    // When the offscreen picture cannot be made, scene_fbo stays the target and the world is drawn
    // there directly, without the last pass.
    if (post && d.ensure_post_target(width, height)) d.scene_fbo = d.post_fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, d.scene_fbo);
    glViewport(0, 0, width, height);
    // The scissor would limit the clears as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    d.gl.set_depth_write(true);
    auto cameras = Camera::drawing_order();
    if (cameras.empty()) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // An empty world still goes through the last pass, so the lens and the tint show over
        // black.
        if (d.scene_fbo != static_cast<GLuint>(target)) d.draw_post(static_cast<GLuint>(target), width, height, effects);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return;
    }
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    auto sky = get_sky(render_settings().sky);
    d.shadows_on = false;
    bool shadow_drawn = false;
    for (const Camera* cam : cameras) {
        // The sun's map is fitted to the first camera that draws the world (not a
        // weapon or kill-cam camera clearing depth over it).
        if (!shadow_drawn && cam->clear != CameraClear::depth) {
            d.draw_shadow_map(*cam, aspect, width, height);
            shadow_drawn = true;
        }
        mat4 view_proj = gl_view_projection(*cam, aspect);
        CameraClear clear = cam->clear;
        // A camera that wants a sky when none is set falls back to its background colour;
        // otherwise the old picture would stay on the screen.
        if (clear == CameraClear::sky && !sky) clear = CameraClear::color;
        d.gl.set_depth_write(true);
        if (clear == CameraClear::color) {
            vec4 bg = glm::clamp(cam->background, vec4{0.f}, vec4{1.f});
            glClearColor(bg.r, bg.g, bg.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (clear == CameraClear::sky || clear == CameraClear::depth) {
            // The colour need not be cleared: a sky covers the whole screen, and a depth camera is
            // meant to draw over the picture of those before it.
            glClear(GL_DEPTH_BUFFER_BIT);
            if (clear == CameraClear::sky) d.draw_sky(*cam, view_proj, *sky);
        }
        // The order matters: the scene's uniforms read the shadow map's results, opaque meshes lay
        // down the depth that particles and texts are tested against, and the blended draws come
        // last.
        d.set_scene_uniforms(*cam, view_proj);
        stats_.meshes_drawn += d.draw_meshes(*cam, view_proj);
        stats_.particle_draws += d.draw_particles(*cam, view_proj);
        d.draw_text_meshes(*cam);
        ++stats_.cameras;
    }
    if (d.scene_fbo != static_cast<GLuint>(target)) d.draw_post(static_cast<GLuint>(target), width, height, effects);
    glBindVertexArray(0);
    d.gl.forget();
    // The time spent preparing and sending the calls. The GPU may still be working when it is
    // taken.
    stats_.cpu_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Draws the UI over whatever is in the bound framebuffer, in the order of the commands. Its counts
// add to those of the last render_world(), which is what resets them, so it belongs after it in a
// frame.
void GlRenderer::render_overlay(const DrawList& list, int width, int height) {
    auto& d = *impl_;
    if (!d.ready || list.commands.empty() || width <= 0 || height <= 0) return;
    // Plain GL here; textures bind through the cache, which knows nothing else.
    d.stats = &stats_;
    d.gl.stats = &stats_;
    d.gl.forget();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(d.overlay.id);
    glUniform2f(d.overlay.at("u_screen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(d.overlay.at("u_texture"), 0);
    // The vertex array comes before the index buffer, because that binding is stored in whichever
    // vertex array is bound.
    glBindVertexArray(d.overlay_vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.overlay_vbo);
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
            // Rounded outward so that no pixel partly inside is lost: 10.3 to 20.2 becomes a start
            // of 10 and a size of 11. An inverted box gives 0, which draws nothing, where a
            // negative size would be a GL error.
            vec2 lo = glm::floor(c.clip->min), size = glm::max(glm::ceil(c.clip->max) - lo, vec2{0.f});
            glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y), static_cast<GLsizei>(size.x),
                      static_cast<GLsizei>(size.y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Not as sRGB: the UI's colours are sampled, multiplied and blended as they were authored.
        // A command without a picture gets the white one and so shows its plain vertex colours.
        d.texture(0, c.texture, false);
        ++stats_.draw_calls;
        stats_.triangles += c.index_count / 3;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.first_index) * sizeof(std::uint32_t)));
        ++stats_.ui_commands;
    }
    // Left on, the last command's box would clip whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // State was set directly above, so the cache must not carry anything over.
    d.gl.forget();
}

// Reads the framebuffer bound for reading, RGBA with the bottom row first, and waits for the GPU
// to finish drawing. Width and height must not be negative, as their product sizes the buffer.
std::vector<std::uint8_t> GlRenderer::read_pixels(int width, int height) const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows follow each other without padding, as the size of `out` assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

}  // namespace engine
