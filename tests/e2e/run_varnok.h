#pragma once
// Runs the varnok binary and reads what it wrote.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

struct Result {
    int exit_code = -1;
    std::string output;  // stdout and stderr
    std::vector<nlohmann::json> events;
};

inline std::filesystem::path scratch(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("varnok_e2e_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d / name;
}

// whole_command: `args` is the whole command line (e.g. the binary run as another user).
inline Result run(const std::string& args, const std::string& events_file = {}, bool whole_command = false) {
    Result r;
    std::string cmd = (whole_command ? args : std::string(VARNOK_BINARY) + " " + args) + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = ::pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!events_file.empty()) {
        std::ifstream f(events_file);
        std::string line;
        while (std::getline(f, line)) r.events.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return r;
}

inline int count(const Result& r, const std::string& kind) {
    int n = 0;
    for (auto& e : r.events)
        if (e.value("kind", "") == kind) ++n;
    return n;
}

}  // namespace e2e
