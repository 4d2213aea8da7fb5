/*
 * Keeps settings as text in two maps, one filled from a JSON file and one from overrides, and
 * converts a value each time it is read. Lookups go through find(), which tries the overrides
 * first, so reloading the file never disturbs them. Loading is all or nothing: one unusable entry
 * rejects the whole file. The shared instance loads settings.json during its first use.
 */
#include "engine/platform/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace engine {

bool Settings::load_file(const std::filesystem::path& file) {
    std::string text;
    if (read_content(file.string(), text) != ContentRead::ok) {
        // load_text() is not reached on this path, so the old values must be dropped here.
        file_values_.clear();
        log("settings: cannot read '" + content_path(file.string()) + "'; using defaults");
        return false;
    }
    return load_text(text, content_path(file.string()));
}

bool Settings::load_text(std::string_view text, std::string_view origin) {
    file_values_.clear();
    // The false turns exceptions off; bad input gives a discarded value, tested below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    std::string problem;
    std::map<std::string, std::string, std::less<>> values;
    if (j.is_discarded()) {
        problem = "not valid JSON";
    } else if (!j.is_object()) {
        problem = "not a JSON object";
    } else {
        for (auto& [key, v] : j.items()) {
            if (v.is_string()) values[key] = v.get<std::string>();
            else if (v.is_boolean() || v.is_number()) values[key] = v.dump();
            else {
                problem = "'" + key + "' is not a text, number or boolean";
                break;
            }
        }
    }
    if (!problem.empty()) {
        log("settings: '" + std::string(origin) + "' is malformed (" + problem + "); using defaults");
        return false;
    }
    // Values gathered before a bad entry were only in the local map, so a rejected file leaves
    // none behind.
    file_values_ = std::move(values);
    return true;
}

void Settings::set_override(std::string key, std::string value) { overrides_[std::move(key)] = std::move(value); }
void Settings::clear_overrides() { overrides_.clear(); }

const std::string* Settings::find(std::string_view key) const {
    if (auto it = overrides_.find(key); it != overrides_.end()) return &it->second;
    if (auto it = file_values_.find(key); it != file_values_.end()) return &it->second;
    return nullptr;
}

bool Settings::has(std::string_view key) const { return find(key) != nullptr; }

std::string Settings::get_text(std::string_view key, std::string_view fallback) const {
    const std::string* v = find(key);
    // A key present with an empty text returns that empty text, not the fallback.
    return v ? *v : std::string(fallback);
}

int Settings::get_int(std::string_view key, int fallback) const {
    const std::string* v = find(key);
    if (!v || v->empty()) return fallback;
    int out = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The number must fill the whole text and fit an int: "60" gives 60, while "60fps", "1.5",
    // "+5" and " 5" give the fallback.
    return ec == std::errc() && end == v->data() + v->size() ? out : fallback;
}

bool Settings::get_bool(std::string_view key, bool fallback) const {
    const std::string* v = find(key);
    if (!v) return fallback;
    std::string s = *v;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s == "true" || s == "yes" || s == "on" || s == "1") return true;
    if (s == "false" || s == "no" || s == "off" || s == "0") return false;
    return fallback;
}

Settings& settings() {
    static Settings s = [] {
        Settings loaded;
        loaded.load_file("settings.json");
        return loaded;
    }();
    return s;
}

}  // namespace engine
