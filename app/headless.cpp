#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/harness.h"
#include "app/shell.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace app {

namespace {

// The game thread's CPU time, so that other programs on the machine do not pass for slow frames.
double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// One line of the median, slow (p99) and slowest of a list of times.
void print_times(const char* what, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double x : us) sum += x;
    std::printf("varnok: %s over %zu frames: p50 %.1f us, p99 %.1f us, max %.1f us, total %.3f s\n", what, us.size(),
                us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)], us.back(), sum / 1e6);
}

}  // namespace

int run_headless(const Options& options) {
    // The event log keeps the lines; stderr stays for errors only.
    engine::set_log_quiet(!options.events.empty());
    engine::World world;
    Harness harness;
    Run run(options, &harness);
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
    // --step-times: each frame's world step, and what runs before it (script, bot), timed apart.
    std::vector<double> steps, before;
    if (options.step_times) {
        steps.reserve(static_cast<std::size_t>(std::min(frames, 1LL << 20)));
        before.reserve(steps.capacity());
    }
    for (long long i = 0; i < frames && !run.finished(); ++i) {
        const double t0 = options.step_times ? thread_cpu_us() : 0;
        run.before_frame(world);
        const double t1 = options.step_times ? thread_cpu_us() : 0;
        world.step(options.frame_time);
        // The first frame loads the scene; the times are of play.
        if (options.step_times && i > 0) {
            before.push_back(t1 - t0);
            steps.push_back(thread_cpu_us() - t1);
        }
    }
    run.end(world);
    print_times("world step", steps);
    print_times("before the step (script, bot)", before);
    return run.exit_code();
}

}  // namespace app
