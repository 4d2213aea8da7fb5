#include "app/event_log.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace app {

bool EventLog::open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the event log '" + path + "': " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void EventLog::check_written() {
    if (!file_ || (std::fflush(file_) == 0 && !std::ferror(file_))) return;
    const std::string why = std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
    failed_ = true;
    engine::log_error("cannot write the event log '" + path_ + "': " + why);
}

void EventLog::end_frame() { check_written(); }

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

void EventLog::count(std::string_view kind) {
    auto it = counts_.find(kind);
    if (it == counts_.end()) it = counts_.emplace(std::string(kind), 0).first;
    ++it->second;
}

void EventLog::emit(std::string_view kind, nlohmann::json fields) {
    count(kind);
    if (tap_) tap_(kind, fields);
    if (!file_) return;
    nlohmann::json line = nlohmann::json::object();
    if (world_) {
        line["frame"] = world_->time().frame_count;
        line["time"] = world_->time().time;
    }
    line["kind"] = kind;
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    // A profile write reaches the file at once: the profile may be saved within
    // a frame (a purchase waits for its coins to be on disk), and the log must
    // never trail what is on disk.
    if (kind == "pref") check_written();
}

}  // namespace app
