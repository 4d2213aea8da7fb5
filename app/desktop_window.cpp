/*
 * Opens an SDL window with an OpenGL context and runs the frame loop that steps a world and draws
 * it. open() builds SDL, window, context and renderer in that order, and run() relies on all of
 * them. Each pass of run() first pumps SDL events into Input and the app-event handler, then steps
 * the world, draws the world and its UI overlay, and swaps. Everything shared sits in Impl, whose
 * sizes turn mouse and finger positions into bottom-left drawable pixels. Its destructor takes
 * down whatever open() managed to create.
 */
#include "app/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "engine/platform/haptics.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "app/lifecycle.h"
#include "engine/render/gl_api.h"
#include "engine/platform/settings.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_quality.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"
#include "game/shared/graphics_quality.h"

namespace app {

namespace {

constexpr int kMouseTouch = 0;  // finger touches take ids from 1

std::string key_name(SDL_Keycode key) {
    // SDL's names lower-cased are the engine's: "a", "space", "left shift", "return".
    std::string name = SDL_GetKeyName(key);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, and
    // SDL's names are UTF-8, whose non-ASCII bytes are negative where char is signed.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

// Owns the SDL handles and the renderer. The renderer object is made before a GL context exists,
// so its GL work has to wait for init() in open().
struct DesktopWindow::Impl {
    bool sdl_started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<engine::GlRenderer> renderer = std::make_unique<engine::GlRenderer>();
    // width and height are drawable pixels, window_w and window_h are window points. On a high-DPI
    // display the two pairs differ, and mixing them puts touches in the wrong place.
    int width = 1280, height = 720, window_w = 1280, window_h = 720;
    // SDL's finger ids to the small touch ids given to Input. An entry lives from finger down to
    // finger up.
    std::map<SDL_FingerID, int> fingers;

    // The null checks let this clean up after an open() that stopped half way, or was never
    // called. SDL_Quit comes last, as the calls before it still need SDL's video side.
    ~Impl() {
        renderer.reset();  // its GL objects go while the context still exists
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        engine::haptics().close();
        if (sdl_started) SDL_Quit();
    }

    // Needs an open window. Input gets the drawable size, the same units that from_window() and
    // from_unit() produce.
    void refresh_size() {
        SDL_GL_GetDrawableSize(window, &width, &height);
        SDL_GetWindowSize(window, &window_w, &window_h);
        engine::Input::instance().set_screen_size(width, height);
    }

    // Window points to drawable pixels with the origin at the bottom-left.
    engine::vec2 from_window(int x, int y) const {
        // With a 1280x720 window on a 2560x1440 drawable both scales are 2, so a click at (100,
        // 50) becomes (200, 1440 - 100) = (200, 1340). A window size of zero falls back to scale 1
        // instead of dividing by it.
        float sx = window_w > 0 ? static_cast<float>(width) / static_cast<float>(window_w) : 1.f;
        float sy = window_h > 0 ? static_cast<float>(height) / static_cast<float>(window_h) : 1.f;
        return {static_cast<float>(x) * sx, static_cast<float>(height) - static_cast<float>(y) * sy};
    }
    // SDL gives fingers as fractions of the window with y going down. On a 2400x1080 drawable
    // (0.25, 0.25) becomes (600, 810).
    engine::vec2 from_unit(const SDL_TouchFingerEvent& f) const {
        return {f.x * static_cast<float>(width), (1.f - f.y) * static_cast<float>(height)};
    }
    // `fresh` is true only for a finger going down, the one case that may add an entry. An unknown
    // finger that moves or lifts gets -1 and leaves the map alone.
    int finger_id(SDL_FingerID id, bool fresh) {
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        if (!fresh) return -1;
        // The smallest id no finger holds, so ids stay small and stable.
        std::set<int> taken;
        for (auto& [_, v] : fingers) taken.insert(v);
        // With ids 1, 2 and 3 held and 2 lifted, taken is {1, 3} and the next finger gets 2.
        int next = 1;
        while (taken.count(next)) ++next;
        fingers[id] = next;
        return next;
    }

    // Window events into Input and app events into `life`; false when the
    // window was closed.
    bool pump(AppEvents* life) {
        SDL_Event e;
        auto& in = engine::Input::instance();
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // Returning here leaves later events in the queue unread, which is fine as run()
                // ends its loop on false.
                case SDL_QUIT:
                    if (life) life->pause();  // commits the profile
                    return false;
                // One trip to the background brings both the WILL and the DID event, so pause()
                // can be called twice before a resume().
                case SDL_APP_TERMINATING:
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    if (life) life->pause();
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    if (life) life->resume();
                    break;
                case SDL_APP_LOWMEMORY:
                    if (life) life->low_memory();
                    break;
                case SDL_WINDOWEVENT:
                    // SIZE_CHANGED comes for resizes by the user and by the program alike, while
                    // SDL's RESIZED event leaves out the latter.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refresh_size();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // Mouse events that SDL makes up from a finger carry SDL_TOUCH_MOUSEID.
                    // Letting them in would count one finger as two touches.
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        in.touch_down(kMouseTouch, from_window(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    // Only a drag counts: a touch has no hover, so motion without the left button
                    // held is dropped.
                    if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                        in.touch_move(kMouseTouch, from_window(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        in.touch_up(kMouseTouch, from_window(e.button.x, e.button.y));
                    break;
                case SDL_FINGERDOWN: in.touch_down(finger_id(e.tfinger.fingerId, true), from_unit(e.tfinger)); break;
                case SDL_FINGERMOTION: in.touch_move(finger_id(e.tfinger.fingerId, false), from_unit(e.tfinger)); break;
                case SDL_FINGERUP:
                    in.touch_up(finger_id(e.tfinger.fingerId, false), from_unit(e.tfinger));
                    // Erased only after touch_up() has used the id, which is then free for the
                    // next finger.
                    fingers.erase(e.tfinger.fingerId);
                    break;
                case SDL_KEYDOWN:
                    // A held key sends repeated key-downs; only the first reaches Input and
                    // back_key().
                    if (e.key.repeat) break;
                    if (life && (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE)) life->back_key();
                    in.key_down(key_name(e.key.keysym.sym));
                    break;
                case SDL_KEYUP: in.key_up(key_name(e.key.keysym.sym)); break;
                default: break;  // focus loss pauses nothing by itself
            }
        }
        return true;
    }
};

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
DesktopWindow::~DesktopWindow() = default;

// Stops at the first failure with the reason in `error`, leaving what was already made to ~Impl.
// Call it once, before run().
bool DesktopWindow::open(std::string& error, bool fullscreen, int width, int height) {
    auto& d = *impl_;
    // Touches arrive as touches: the mouse must not pretend to be one, nor a touch a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    d.sdl_started = true;
#ifdef VARNOK_GLES
#ifndef __ANDROID__
    // On X the ES context comes through EGL, as it does on the phone.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // SDL reads the GL attributes when it creates the window and context, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE;
    d.window = SDL_CreateWindow("Varnok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!d.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) {
        error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        return false;
    }
    if (!d.renderer->init(error)) return false;
    engine::log(std::string("gl: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Asks for the real sizes, since the system may not grant the requested one and a high-DPI
    // drawable is larger than its window.
    d.refresh_size();
    return true;
}

// Returns 0 when the frames are done, the window is closed or the application asks to quit, and 2
// when the stats file or screenshot cannot be written. A run that ends early saves no screenshot.
int DesktopWindow::run(engine::World& world, engine::UiSystem& ui, const FrameLoop& loop,
                       const std::function<void()>& before, AppEvents* lifecycle) {
    auto& d = *impl_;
    const bool capture = !loop.screenshot.empty();
    // A capture or a counted run goes flat out; otherwise the display paces the frames.
    SDL_GL_SetSwapInterval(loop.frames > 0 ? 0 : 1);
    ui.set_drawing(true);
    d.renderer->set_baseline(loop.render_baseline);
    // The quality level for weaker phones: shadow map size and particle budget. The
    // setting is the default; the player's choice in the controls panel, once made,
    // holds instead, and a change made there takes effect at the next frame.
    std::string quality = engine::settings().get_text("render_quality", "high");
    if (!engine::render_quality(quality)) {
        engine::log_error("settings: render_quality '" + quality + "' is not low, medium or high; high is used");
        quality = "high";
    }
    // Empty until the first apply_quality(), so that call sets the renderer up; later calls return
    // early unless the choice has changed.
    std::string applied_quality;
    auto apply_quality = [&] {
        const std::string wanted(game::chosen_render_quality().value_or(quality));
        if (wanted == applied_quality) return;
        applied_quality = wanted;
        const auto level = engine::render_quality(wanted);
        d.renderer->set_shadow_size(loop.no_shadows ? 0 : level->shadow_size);
        engine::ParticleEmitter::set_budget_scale(level->particle_budget);
        d.renderer->set_fxaa(level->fxaa && !loop.no_fxaa);
    };
    apply_quality();
    if (loop.no_lod) d.renderer->set_levels_of_detail(false);
    d.renderer->set_compressed_on_gpu(engine::settings().get_text("compressed_textures_on_gpu", "true") != "false");
    std::FILE* stats_file = nullptr;
    if (!loop.render_stats.empty()) {
        stats_file = std::fopen(loop.render_stats.c_str(), "w");
        if (!stats_file) {
            std::cerr << "varnok: cannot write " << loop.render_stats << "\n";
            return 2;
        }
        std::fprintf(stats_file, "frame,draw_calls,binds,state_changes,triangles,culled,meshes_drawn,cpu_ms\n");
    }
    // Closes the file on each way out, including the early return of a failed screenshot.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stats_closer(stats_file, [](std::FILE* f) { return f ? std::fclose(f) : 0; });
    double step_ms = 0, draw_ms = 0;
    bool keep_awake = false;
    Clock::time_point last = Clock::now();
    std::string error;
    for (long long frame = 1; loop.frames < 0 || frame <= loop.frames; ++frame) {
        if (!d.pump(lifecycle) || engine::application().quit_requested()) break;
        if (lifecycle && lifecycle->paused()) {
            // Nothing to draw in the background; SDL blocks here on Android.
            SDL_WaitEventTimeout(nullptr, 100);
            // Moves the clock along so the time spent paused does not land in the first step after
            // resuming. --frame cancels the loop's ++frame, so paused passes do not use up a
            // counted run.
            last = Clock::now();
            --frame;
            continue;
        }
        Clock::time_point now = Clock::now();
        float real_dt = loop.fixed_frame_time > 0 ? loop.fixed_frame_time
                                                  : std::chrono::duration<float>(now - last).count();
        last = now;
        if (before) before();
        // Timed from here, so `before` (script, bot) is not part of the world time.
        Clock::time_point t0 = Clock::now();
        if (lifecycle) lifecycle->step(real_dt);
        else world.step(real_dt);
        step_ms += ms_since(t0);
        apply_quality();

        Clock::time_point t1 = Clock::now();
        d.renderer->render_world(d.width, d.height, ui.draw_list().post);
        d.renderer->render_overlay(ui.draw_list(), d.width, d.height);
        if (loop.frames > 0) glFinish();  // counted runs measure the whole draw
        draw_ms += ms_since(t1);
        if (stats_file) {
            const auto& s = d.renderer->stats();
            std::fprintf(stats_file, "%lld,%d,%d,%d,%lld,%d,%d,%.4f\n", frame, s.draw_calls, s.binds, s.state_changes,
                         static_cast<long long>(s.triangles), s.culled, s.meshes_drawn, s.cpu_ms);
        }

        // Read before the swap, because the back buffer's contents are undefined after it.
        if (capture && frame == loop.frames) {
            auto pixels = d.renderer->read_pixels(d.width, d.height);
            if (!engine::write_png(loop.screenshot, d.width, d.height, pixels.data(), error)) {
                std::cerr << "varnok: " << error << "\n";
                return 2;
            }
        }
        SDL_GL_SwapWindow(d.window);
        if (engine::application().keep_awake() != keep_awake) {
            keep_awake = engine::application().keep_awake();
            if (keep_awake) SDL_DisableScreenSaver();
            else SDL_EnableScreenSaver();
        }
        // For 100 frames with 300 ms of steps and 500 ms of drawing this prints 8.00, 3.00 and
        // 5.00 ms. The screenshot and the swap are outside both sums.
        if (loop.frames > 0 && frame == loop.frames) {
            auto n = static_cast<double>(loop.frames);
            std::printf("varnok: %lld frames drawn at %d x %d, %.2f ms a frame (world %.2f ms, drawing %.2f ms)\n",
                        loop.frames, d.width, d.height, (step_ms + draw_ms) / n, step_ms / n, draw_ms / n);
        }
    }
    return 0;
}

}  // namespace app
