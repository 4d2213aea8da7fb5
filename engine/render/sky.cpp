/*
 * Loads gradient skies from JSON content and evaluates their colour along a direction. get_sky()
 * reads and parses a file on the first request for a name, fills the three colours through
 * read_color(), and keeps the outcome in a cache guarded by one mutex. Callers share the cached
 * object, which is const to them.
 */
#include "engine/render/sky.h"

#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace engine {

// The GL sky shader uses the same blend (gl_renderer.cpp).
vec4 SkyGradient::color_toward(const vec3& direction) const {
    // A zero vector cannot be normalized, so it counts as level and yields the horizon colour.
    float y = glm::length(direction) > 0.f ? glm::normalize(direction).y : 0.f;
    // The square root makes the blend leave the horizon quickly: at y = 0.25 the colour is already
    // halfway to top.
    if (y >= 0.f) return glm::mix(horizon, top, std::sqrt(y));
    return glm::mix(horizon, bottom, std::sqrt(-y));
}

namespace {

bool read_color(const nlohmann::json& j, const char* key, vec4& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) {
        error = std::string("missing \"") + key + "\"";
        return false;
    }
    if (!it->is_array() || it->size() < 3 || it->size() > 4) {
        error = std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a]";
        return false;
    }
    // Alpha stays 1 when only three numbers are given. The result is built in a local, so out is
    // untouched on failure.
    vec4 c{1.f};
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) {
            error = std::string("\"") + key + "\" must hold numbers";
            return false;
        }
        c[static_cast<int>(i)] = (*it)[i].get<float>();
    }
    out = c;
    return true;
}

}  // namespace

std::shared_ptr<const SkyGradient> get_sky(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const SkyGradient>, std::less<>> cache;
    if (name.empty()) return nullptr;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string file = "skies/" + std::string(name) + ".json", text;
    std::shared_ptr<SkyGradient> sky;
    if (read_content(file, text) != ContentRead::ok) {
        log_error("sky '" + std::string(name) + "' not found (" + content_path(file) + ")");
    } else {
        // Parsing without exceptions gives a discarded value for bad text, which fails is_object()
        // and leaves the initial error message in place.
        auto j = nlohmann::json::parse(text, nullptr, false);
        sky = std::make_shared<SkyGradient>();
        std::string error = "not a JSON object";
        bool ok = j.is_object() && read_color(j, "top", sky->top, error) &&
                  read_color(j, "horizon", sky->horizon, error) && read_color(j, "bottom", sky->bottom, error);
        if (!ok) {
            log_error("sky '" + content_path(file) + "': " + error);
            sky.reset();
        }
    }
    // Null is cached as well, so a bad sky is read and logged once.
    cache.emplace(std::string(name), sky);
    return sky;
}

}  // namespace engine
