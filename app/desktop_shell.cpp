// The desktop shell: the game in a window. With --screenshot FILE --frames N it
// steps N fixed frames, saves the last as PNG and exits.
#include <iostream>
#include <sstream>

#include "app/desktop_window.h"
#include "app/harness.h"
#include "app/lifecycle.h"
#include "app/shell.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_content_reader.h"
#include "engine/ui/ui_system.h"

namespace app {

int run_desktop(const Options& options) {
    // The window reads content along the same file-stream path as the phone.
    engine::set_content_reader(engine::make_sdl_content_reader());
    FrameLoop loop;
    loop.screenshot = options.screenshot;
    loop.render_stats = options.render_stats;
    loop.render_baseline = options.render_baseline;
    loop.no_shadows = options.no_shadows;
    loop.no_lod = options.no_lod;
    loop.no_fxaa = options.no_fxaa;
    if (options.frames) loop.frames = *options.frames;
    if (!loop.screenshot.empty()) {
        if (loop.frames < 1) {
            std::cerr << "varnok: --screenshot needs --frames N (at least 1)\n";
            return 2;
        }
        // Fixed frames make the picture the same on every run.
        loop.fixed_frame_time = options.frame_time;
    }
    // --set window_size=WxH opens the window at another shape (a 20:9 phone's 2400x1080).
    int width = 1280, height = 720;
    for (const auto& [key, value] : options.settings) {
        if (key != "window_size") continue;
        int w = 0, h = 0;
        char x = 0;
        std::istringstream in(value);
        if (!(in >> w >> x >> h) || x != 'x' || w < 64 || h < 64 || w > 8192 || h > 8192) {
            std::cerr << "varnok: window_size must be WIDTHxHEIGHT, 64 to 8192 each\n";
            return 2;
        }
        width = w;
        height = h;
    }
    DesktopWindow window;
    std::string error;
    if (!window.open(error, false, width, height)) {
        std::cerr << "varnok: " << error << "\n";
        return 2;
    }
    engine::World world;
    Harness harness;
    Run run(options, &harness);
    if (!run.begin(world, error)) {
        std::cerr << "varnok: " << error << "\n";
        return 2;
    }
    // The run's engine systems include the UI system whose canvases are drawn.
    Lifecycle lifecycle(world, run.audio());
    int code = window.run(world, *engine::UiSystem::current(), loop, [&] { run.before_frame(world); }, &lifecycle);
    run.end(world);
    return code ? code : run.exit_code();
}

}  // namespace app
