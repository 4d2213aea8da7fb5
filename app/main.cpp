// varnok: the desktop game, or with --headless the runner used by tests,
// benchmarks and the autoplay bot.
#include <iostream>

#include "app/shell.h"
#include "engine/core/assets.h"

namespace {
const char* const kUsage =
    "usage: varnok [--content DIR] [--scene NAME] [--level N] [--seed N] [--profile PATH] [--set key=value]...\n"
    "              [--screenshot FILE --frames N] [--render-stats FILE] [--render-baseline]\n"
    "              [--no-shadows] [--no-lod] [--no-fxaa]\n"
    "       varnok --headless [--scene NAME] [--level N] [--frames N | --seconds S] [--seed N]\n"
    "              [--profile PATH] [--script FILE] [--events FILE] [--autoplay] [--frame-time S]\n"
    "              [--step-times] [--texture-memory]\n"
    "       varnok [--headless] --autoplay (--level N | --levels A-B) [--seed N] [--profile PATH]\n";
}

// Returns 2 for a bad command line or a content folder that was not found, before either shell
// starts; after that the shell's result is the exit code.
int main(int argc, char** argv) {
    std::string error;
    auto options = app::parse_options(argc, argv, error);
    if (!options) {
        // parse_options reports --help as a failure with the text "help". Asking for it is no
        // error, so the usage goes to stdout with code 0.
        if (error == "help") {
            std::cout << kUsage;
            return 0;
        }
        std::cerr << "varnok: " << error << "\n";
        return 2;
    }
    auto content = app::find_content_dir(options->content, error);
    if (!content) {
        std::cerr << "varnok: " << error << "\n";
        return 2;
    }
    // Run::begin looks scenes up under content_dir(), so the folder is set before a shell runs.
    engine::set_content_dir(*content);
    return options->headless ? app::run_headless(*options) : app::run_desktop(*options);
}
