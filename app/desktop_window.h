#pragma once
// The desktop window: SDL2 with an OpenGL context, window events into Input
// (the mouse as one touch, real touches when the device has them, keys), and
// the frame loop that steps a world and draws it with its UI.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class World;
class UiSystem;
}  // namespace engine

namespace app {

class AppEvents;

struct FrameLoop {
    long long frames = -1;       // stop after this many frames; -1 = until the window closes
    std::string screenshot;      // save the last frame here (PNG)
    float fixed_frame_time = 0;  // > 0: step by this instead of the real frame time
    std::string render_stats;    // one CSV line of the renderer's counters a frame, here
    bool render_baseline = false;  // the renderer's baseline path (GlRenderer::set_baseline)
    bool no_shadows = false;
    bool no_lod = false;  // GlRenderer::set_levels_of_detail(false)
    bool no_fxaa = false;
};

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens a resizable window, 1280 x 720 unless told (or the whole screen), with a GL 3.3
    // core context, or GL ES 3.0 in a VARNOK_GLES build; false with a one-line error.
    bool open(std::string& error, bool fullscreen = false, int width = 1280, int height = 720);

    // Steps and draws frames; `before` (may be empty) runs ahead of each step.
    // With a `lifecycle`, app events, the back key (Escape on a keyboard) and
    // the frame steps go through it. Returns the exit code.
    int run(engine::World& world, engine::UiSystem& ui, const FrameLoop& loop, const std::function<void()>& before,
            AppEvents* lifecycle = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
