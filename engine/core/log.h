#pragma once
// Debug log: plain lines, captured for tests, forwarded to the event log.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line to the debug log (stderr unless quiet) and to every listener.
void log(std::string_view text);
// An error line: on stderr in every build (quiet or not), and to every listener.
void log_error(std::string_view text);

// The debug-build flag of the running program (from the build type, overridable).
bool is_debug_build();
void set_debug_build(bool debug);

// Stops plain log lines going to stderr (the headless runner keeps them in its
// event log); error lines still go.
void set_log_quiet(bool quiet);
// Error lines too (fuzzing and benchmarks feed bad data on purpose).
void set_log_errors_to_stderr(bool on);

using LogListener = std::function<void(std::string_view text, bool is_error)>;
// Adds a listener; returns an id for remove_log_listener.
int add_log_listener(LogListener listener);
void remove_log_listener(int id);

// Collects every log line written while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int id_ = -1;
};

}  // namespace engine
