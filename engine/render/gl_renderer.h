#pragma once
// The OpenGL renderer (3.3 core on the desktop, ES 3.0 on phones): every enabled
// camera in depth order, then the UI's screen-space triangles on top. Needs a
// current context; nothing here runs headless.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class Camera;

// The one place where the engine's left-handed frame (Z forward) becomes
// OpenGL's right-handed one (-Z forward): world to clip space of `camera`.
mat4 gl_view_projection(const Camera& camera, float aspect);

// The two shading languages the renderer's shaders are written for: GLSL 3.30
// core on the desktop, GLSL ES 3.00 on phones.
enum class GlDialect { desktop, es };

#ifdef VARNOK_GLES
inline constexpr GlDialect kGlBuildDialect = GlDialect::es;
#else
inline constexpr GlDialect kGlBuildDialect = GlDialect::desktop;
#endif

// The "#version" line and precision for every shader; the only switch between
// desktop GL and GL ES.
const char* gl_shader_header(GlDialect dialect = kGlBuildDialect);

// One program's shader bodies, without their header.
struct GlShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Every program the renderer draws with.
std::span<const GlShaderSource> gl_shader_programs();

// Compiles and links `source` behind the header of `dialect` in the current
// context: the program's id, or 0 with the driver's log in `error`.
unsigned gl_link_program(const GlShaderSource& source, GlDialect dialect, std::string& error);

// What the last frame cost, counted by the renderer: every draw call (world,
// particles, world text, sky and UI), every bind of a program, vertex array,
// buffer, texture or sampler, every other state call (switches, blend and depth
// settings, uniforms and buffer uploads of the draws), and triangles drawn.
struct FrameStats {
    int cameras = 0;
    int meshes_drawn = 0;    // mesh parts drawn (instances included)
    int particle_draws = 0;
    int ui_commands = 0;
    int culled = 0;          // renderers the frustum left out
    int draw_calls = 0;
    int binds = 0;
    int state_changes = 0;
    std::int64_t triangles = 0;
    double cpu_ms = 0;       // render_world's own time on the CPU
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles shaders and makes buffers; false with a one-line error.
    bool init(std::string& error);
    // The world as the cameras see it, into a framebuffer of `width` x `height`,
    // through the last pass (FXAA when on, the UI's lens and edge tint).
    void render_world(int width, int height, const PostEffects& effects = {});
    // Screen-space triangles over whatever is drawn.
    void render_overlay(const DrawList& list, int width, int height);
    // The framebuffer's pixels, bottom row first, RGBA.
    std::vector<std::uint8_t> read_pixels(int width, int height) const;
    const FrameStats& stats() const { return stats_; }
    // The baseline the benchmarks compare against: no culling, no batching,
    // every state set for every draw.
    void set_baseline(bool on);
    // The sun's depth map, in texels a side (the quality setting); 0: no shadows.
    void set_shadow_size(int texels);
    // FXAA in the last pass (the quality setting); the baseline draws without it.
    void set_fxaa(bool on);
    // Off: every mesh is drawn whole at any size (its coarser levels unused).
    void set_levels_of_detail(bool on);
    // Block-compressed pictures go to the GPU as they are (the default, where the
    // driver samples them) or decoded here first: a driver whose decoding is in
    // doubt, and a check of this engine's decoder against the driver's.
    void set_compressed_on_gpu(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace engine
