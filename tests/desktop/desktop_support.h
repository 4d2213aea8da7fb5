#pragma once
// Shared by the tests that start a windowed program under Xvfb.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace desktop_test
