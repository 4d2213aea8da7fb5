#pragma once
// The analytics sink: custom events (a name and a map of texts to integers)
// appended as JSON lines to a file in the data folder, written to the event
// log, and posted to the "analytics_endpoint" setting when it is a web address.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Analytics {
public:
    // Records one event: {"event", "params", "frame"} as a line of the file.
    void custom_event(std::string_view name, const std::map<std::string, int, std::less<>>& params);
    // Where events are appended ("" keeps them off disk).
    void set_file(std::filesystem::path file) { file_ = std::move(file); }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// The game's sink.
Analytics& analytics();

}  // namespace engine
