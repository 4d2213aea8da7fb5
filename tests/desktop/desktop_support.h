#pragma once
// Shared by the tests that start a windowed program under Xvfb.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace desktop_test {

// The X server every windowed test draws into.
inline const char* const kServer = "xvfb-run -a -s \"-screen 0 1920x1080x24\" ";

// Runs `command` through the shell; its exit code, or -1 when it did not exit.
inline int shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A windowed run's exit code, output and last frame.
struct Shot {
    int exit_code = -1;
    std::string output;
    std::shared_ptr<engine::TextureData> picture;
};

// Runs `program` with `args` under Xvfb with software GL, offline, saving its
// last frame as dir/TAG.png (args must ask for frames) on a fresh profile.
inline Shot take_shot(const std::filesystem::path& dir, const std::string& program, const std::string& tag,
                      const std::string& args) {
    Shot s;
    std::filesystem::path png = dir / (tag + ".png"), out = dir / (tag + ".txt");
    std::string command = std::string(kServer) + "env LIBGL_ALWAYS_SOFTWARE=1 " + program + " " + args +
                          " --set network_reachable=false --screenshot " + png.string() + " --profile " +
                          (dir / tag / "profile.db").string() + " > " + out.string() + " 2>&1";
    s.exit_code = shell(command);
    s.output = read_text(out);
    std::string error;
    s.picture = engine::load_picture_file(png, error);
    return s;
}

// Why windowed tests cannot run here, or "".
inline std::string missing_display() {
    return shell("command -v xvfb-run > /dev/null 2>&1") != 0 ? "xvfb-run is not installed" : "";
}

}  // namespace desktop_test
