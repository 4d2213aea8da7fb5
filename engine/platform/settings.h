#pragma once
// Settings: text values by key from content/settings.json (a flat JSON
// object), each overridable from the command line with --set key=value.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    // Replaces the file values from a content file (a name under the content
    // folder, or an absolute path); a missing or malformed file logs one line and
    // leaves no file values (overrides stay). Returns whether it was read.
    bool load_file(const std::filesystem::path& file);
    // The same from text; `origin` names it in the log line.
    bool load_text(std::string_view text, std::string_view origin);
    // Wins over the file until cleared.
    void set_override(std::string key, std::string value);
    void clear_overrides();

    bool has(std::string_view key) const;
    std::string get_text(std::string_view key, std::string_view fallback = {}) const;
    // A value that is not a whole decimal number gives the fallback.
    int get_int(std::string_view key, int fallback = 0) const;
    // true/false, yes/no, on/off, 1/0 (any case); anything else gives the fallback.
    bool get_bool(std::string_view key, bool fallback = false) const;

private:
    const std::string* find(std::string_view key) const;
    std::map<std::string, std::string, std::less<>> file_values_;
    std::map<std::string, std::string, std::less<>> overrides_;
};

// The game's settings, read from the content file settings.json on first use.
Settings& settings();

}  // namespace engine
