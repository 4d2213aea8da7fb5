#pragma once
// Shared by the platform tests: a private temporary folder and an event sink
// that keeps what it is given.
#include <unistd.h>

#include <atomic>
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

}  // namespace platform_test
