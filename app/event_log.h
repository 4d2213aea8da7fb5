#pragma once
// The --events file: one JSON line per notable event, each with frame, time and kind.
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "engine/core/world.h"

namespace app {

class EventLog : public engine::EventSink, public engine::System {
public:
    // Opens `path` for writing; false when it cannot.
    bool open(const std::string& path, std::string& error);
    ~EventLog() override;
    void emit(std::string_view kind, nlohmann::json fields) override;
    // Fields are wanted only for a file or a tap; otherwise events are only counted.
    bool wants_fields() const override { return file_ || tap_; }
    void count(std::string_view kind) override;
    // Counts per kind, for the run's summary line.
    const std::map<std::string, long long, std::less<>>& counts() const { return counts_; }
    void set_world(engine::World* w) { world_ = w; }
    // Each frame's lines reach the file before the profile's writes of that frame
    // are handed to its writer (the run adds the log as a system just ahead of the
    // prefs), so a killed run's log covers every write its profile can hold.
    void end_frame() override;
    // Also hands every event to `tap` (the autoplay bot's eyes on the run).
    void set_tap(std::function<void(std::string_view, const nlohmann::json&)> tap) { tap_ = std::move(tap); }
    // A write to the file failed (a full disk, /dev/full): said once as an error
    // line, and the log is closed, since what it holds from then on is not whole.
    bool failed() const { return failed_; }

private:
    void check_written();

    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
    engine::World* world_ = nullptr;
    std::map<std::string, long long, std::less<>> counts_;
    std::function<void(std::string_view, const nlohmann::json&)> tap_;
};

}  // namespace app
