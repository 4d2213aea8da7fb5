#pragma once
// Shared by the platform tests: a private temporary folder and an event sink
// that keeps what it is given.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace platform_test {

// A fresh folder per use, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("varnok_platform_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct RecordingSink : engine::EventSink {
    std::vector<std::pair<std::string, nlohmann::json>> events;
    void emit(std::string_view kind, nlohmann::json fields) override { events.emplace_back(kind, std::move(fields)); }
    std::vector<nlohmann::json> of_kind(std::string_view kind) const {
        std::vector<nlohmann::json> out;
        for (auto& [k, f] : events)
            if (k == kind) out.push_back(f);
        return out;
    }
};

// Runs `scenario` in a child process on a tmpfs of `size` ("200k") mounted at a
// folder of its own, in a mount namespace of its own (a user namespace too when
// not root), and returns the text it wrote; nullopt when no such filesystem can
// be mounted here. The child's writes and its filesystem go with it.
inline std::optional<std::string> in_small_filesystem(const char* size,
                                                      const std::function<std::string(const std::filesystem::path&)>& scenario) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("varnok_small_fs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        auto say = [&](const std::string& text) {
            std::size_t done = 0;
            while (done < text.size()) {
                auto n = ::write(fds[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
        };
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(3);
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(3);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0) ::_exit(3);
        say(scenario(dir));
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::error_code ec;
    std::filesystem::remove(dir, ec);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally after: " + out;
    return out;
}

}  // namespace platform_test
