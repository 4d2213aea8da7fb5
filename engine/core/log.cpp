/*
 * Writes each line to stderr, as the flags allow, and then to the listeners in the order they were
 * added. Flags and listeners sit in one shared state without a lock, so threads must take turns.
 * LogCapture is itself a listener that lives as long as its object.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, LogListener>> listeners;
    int next_id = 1;
    bool quiet = false;
    bool errors_to_stderr = true;
#ifdef NDEBUG
    bool debug = false;
#else
    bool debug = true;
#endif
};

LogState& state() {
    // Built on the first call, so logging also works from the static initialisers of other source
    // files.
    static LogState s;
    return s;
}

void write(std::string_view text, bool is_error) {
    auto& s = state();
    // Errors reach stderr in every build and every run: a release build or an
    // event log must not hide that something failed.
    if (is_error ? s.errors_to_stderr : !s.quiet) {
        // A string_view need not end in a null character, so the length is passed along.
        std::fprintf(stderr, "%s%.*s\n", is_error ? "error: " : "", static_cast<int>(text.size()), text.data());
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = s.listeners;
    // A listener removed by an earlier one still gets this line, and one just added waits for the
    // next. A listener that logs comes back through here, so it must not do so on each call.
    for (auto& [id, fn] : listeners) fn(text, is_error);
}

}  // namespace

void log(std::string_view text) { write(text, false); }
void log_error(std::string_view text) { write(text, true); }
bool is_debug_build() { return state().debug; }
void set_debug_build(bool debug) { state().debug = debug; }
void set_log_quiet(bool quiet) { state().quiet = quiet; }
void set_log_errors_to_stderr(bool on) { state().errors_to_stderr = on; }

int add_log_listener(LogListener listener) {
    auto& s = state();
    // Ids count up and are not reused on removal, so an old id cannot remove a newer listener.
    int id = s.next_id++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void remove_log_listener(int id) {
    auto& l = state().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& p) { return p.first == id; }), l.end());
}

LogCapture::LogCapture() {
    // The listener holds this, which is why the class cannot be copied and the destructor must
    // remove it.
    id_ = add_log_listener([this](std::string_view text, bool) { lines_.emplace_back(text); });
}

LogCapture::~LogCapture() { remove_log_listener(id_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice counts once.
int LogCapture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace engine
