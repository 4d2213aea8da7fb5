#pragma once
// Runs the varnok binary and reads what it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

// The HUD buttons the runs press by object path.
inline constexpr const char* kFireButton = "HudCanvas/FireButton";
inline constexpr const char* kSwitchButton = "HudCanvas/SwitchButton";

struct Result {
    int exit_code = -1;
    std::string output;  // stdout and stderr
    std::vector<nlohmann::json> events;
};

// The test process's own folder, made new: a folder named after the process id
// would hand a later process with the same id the profiles of a run long gone, and
// a run on a used profile is another run. Removed at exit when every test passed.
inline const std::filesystem::path& scratch_dir() {
    struct Dir {
        std::filesystem::path path;
        Dir() {
            std::string t = (std::filesystem::temp_directory_path() / "varnok_e2e_XXXXXX").string();
            if (!::mkdtemp(t.data())) throw std::runtime_error("cannot make a scratch folder from " + t);
            path = t;
            // As open as a folder made the usual way, so a run as another user reaches in.
            std::filesystem::permissions(path, std::filesystem::perms(0755));
        }
        ~Dir() {
            std::error_code ec;
            if (::testing::UnitTest::GetInstance()->Passed()) std::filesystem::remove_all(path, ec);
        }
    };
    static const Dir dir;
    return dir.path;
}

inline std::filesystem::path scratch(const std::string& name) { return scratch_dir() / name; }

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

// A headless run of the gameplay scene on `level` for `frames` frames (seed 1, a
// fresh profile) driven by a script of `actions`; its files are named after `name`.
inline Result run_level_script(const std::string& name, int level, long long frames, const nlohmann::json& actions) {
    auto script = scratch(name + ".json");
    std::ofstream(script) << nlohmann::json{{"actions", actions}}.dump();
    auto events = scratch(name + ".jsonl");
    return run("--headless --scene 1 --level " + std::to_string(level) + " --frames " + std::to_string(frames) +
                   " --seed 1 --profile " + scratch(name + ".db").string() + " --events " + events.string() +
                   " --script " + script.string(),
               events.string());
}

// Hands f each event of a run with its kind and frame; log lines are checked to
// carry no error instead.
template <class F>
void each_event(const Result& r, F&& f) {
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "log") {
            EXPECT_FALSE(e.value("error", false)) << e.dump();
        } else {
            f(e, kind, e.value("frame", 0LL));
        }
    }
}

inline int count(const Result& r, const std::string& kind) {
    int n = 0;
    for (auto& e : r.events)
        if (e.value("kind", "") == kind) ++n;
    return n;
}

}  // namespace e2e
