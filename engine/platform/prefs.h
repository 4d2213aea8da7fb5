#pragma once
// The preference store: the saved profile. A flat key/value store with three
// kinds (32-bit int, 32-bit float, text); a key holds one kind, and a read with
// another kind returns the default. Reads and writes hit memory at once; a
// writer thread commits each frame's writes as one transaction.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PrefStore {
public:
    virtual ~PrefStore() = default;

    virtual int get_int(std::string_view key, int fallback = 0) const = 0;
    virtual float get_float(std::string_view key, float fallback = 0.f) const = 0;
    virtual std::string get_string(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void set_int(std::string_view key, int value) = 0;
    virtual void set_float(std::string_view key, float value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual bool has_key(std::string_view key) const = 0;
    virtual void delete_key(std::string_view key) = 0;
    virtual void delete_all() = 0;

    // Hands this frame's writes to storage (called once per frame by the engine).
    virtual void end_frame() = 0;
    // Commits everything written so far and waits for it (quit, pause, focus loss).
    virtual void flush() = 0;
    // Why this run's progress will not be saved (the profile could not be used),
    // for the player; empty when it is saved, or the store is in memory by design.
    virtual std::string unsaved_reason() const { return {}; }
    // After flush(): every write is on disk (or the store is in memory by design).
    virtual bool all_saved() const { return unsaved_reason().empty(); }
};

// An SQLite file in WAL mode; a damaged or foreign file is moved aside with a
// log line and a fresh profile starts, carrying every row of ours that still
// reads. A profile that cannot be used (read-only, a folder, a link, no room,
// another copy of the game on it past a short wait) is an error line, and the
// run keeps its profile in memory with unsaved_reason() set: a fresh one, or a
// copy of the other copy's profile.
std::unique_ptr<PrefStore> open_pref_store(const std::filesystem::path& file);
// Kept in memory only (tests); `unsaved_reason` as the store reports it.
std::unique_ptr<PrefStore> make_memory_pref_store(std::string unsaved_reason = {});
// The user's data folder profile path ($XDG_DATA_HOME/varnok/profile.db).
std::filesystem::path default_profile_path();

// The store the game uses; an in-memory store until one is set.
PrefStore& prefs();
// Installs `store` as the game's store; returns the previous one.
std::unique_ptr<PrefStore> set_prefs(std::unique_ptr<PrefStore> store);

}  // namespace engine
