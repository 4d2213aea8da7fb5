#include <cmath>
#include <iostream>

#include "app/shell.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace app {

int run_headless(const Options& options) {
    // The event log keeps the lines; stderr stays for errors only.
    engine::set_log_quiet(!options.events.empty());
    engine::World world;
    Run run(options);
    std::string error;
    if (!run.begin(world, error)) {
        std::cerr << "varnok: " << error << "\n";
        return 2;
    }
    // The bot plays until its last level is over; ten minutes a level at most.
    long long frames = 600;
    if (options.autoplay) {
        const auto levels = options.levels ? options.levels->second - options.levels->first + 1 : 1;
        frames = static_cast<long long>(levels * 600 / options.frame_time);
    }
    if (options.frames) frames = *options.frames;
    if (options.seconds) frames = static_cast<long long>(std::ceil(*options.seconds / options.frame_time - 1e-9));
    for (long long i = 0; i < frames && !run.finished(); ++i) {
        run.before_frame(world);
        world.step(options.frame_time);
    }
    run.end(world);
    return run.exit_code();
}

}  // namespace app
