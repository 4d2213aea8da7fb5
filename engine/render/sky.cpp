/*
 * Reads sky descriptions from JSON and evaluates them, as a colour along a direction or as the
 * direction of the sunlight. The small readers share one contract: a malformed value returns false
 * with `error` filled, and an absent optional key leaves the default in place. read_light() puts
 * the block's name in front of such a message and get_sky() logs it with the file's path.
 * get_sky() also caches failures as null, so a bad sky is read and logged once.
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
    // Normalising a zero vector would give NaN; such a direction counts as level and gets the
    // horizon colour.
    float y = glm::length(direction) > 0.f ? glm::normalize(direction).y : 0.f;
    // The square root makes the colour leave the horizon quickly: y = 0.25, about 14.5 degrees up,
    // is already halfway to `top`.
    if (y >= 0.f) return glm::mix(horizon, top, std::sqrt(y));
    return glm::mix(horizon, bottom, std::sqrt(-y));
}

vec3 SkyGradient::sun_direction() const {
    float e = glm::radians(sun_elevation), a = glm::radians(sun_azimuth);
    // Elevation 0 with azimuth 90 gives (1, 0, 0) toward the sun, so the light travels along (-1,
    // 0, 0).
    vec3 toward_sun{std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
    return -toward_sun;
}

namespace {

// Both limits are allowed values. The range is tested in double, before the value is narrowed to
// float, and `out` changes only on success.
bool read_number(const nlohmann::json& j, const char* key, float& out, float lo, float hi, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
        error = std::string("\"") + key + "\" must be a number from " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    out = it->get<float>();
    return true;
}

// True with a null `out` means the key is absent. Otherwise `out` points into `j` and is valid
// only as long as `j` is.
bool read_object(const nlohmann::json& j, const char* key, const nlohmann::json*& out, std::string& error) {
    auto it = j.find(key);
    out = nullptr;
    if (it == j.end()) return true;
    if (!it->is_object()) {
        error = std::string("\"") + key + "\" must be an object";
        return false;
    }
    out = &*it;
    return true;
}

// The optional light of a sky: sun, ground ambient, exposure, clouds.
bool read_light(const nlohmann::json& j, SkyGradient& sky, std::string& error);

// Unlike the other readers, this one treats an absent key as an error, so callers with an optional
// colour test contains() first. Three numbers leave alpha at 1, and `out` is written only once all
// elements have passed. Values are not clamped.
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

bool read_light(const nlohmann::json& j, SkyGradient& sky, std::string& error) {
    const nlohmann::json *sun = nullptr, *clouds = nullptr;
    if (!read_object(j, "sun", sun, error) || !read_object(j, "clouds", clouds, error)) return false;
    if (sun) {
        // The object's presence alone turns the sun on: "sun": {} gives one with the default
        // angles, colour, intensity and size.
        sky.has_sun = true;
        if (!read_number(*sun, "elevation", sky.sun_elevation, -90.f, 90.f, error) ||
            !read_number(*sun, "azimuth", sky.sun_azimuth, -360.f, 360.f, error) ||
            !read_number(*sun, "intensity", sky.sun_intensity, 0.f, 20.f, error) ||
            !read_number(*sun, "size", sky.sun_size, 0.f, 30.f, error) ||
            (sun->contains("color") && !read_color(*sun, "color", sky.sun_color, error))) {
            error = "sun: " + error;
            return false;
        }
    }
    if (j.contains("ground_ambient")) {
        if (!read_color(j, "ground_ambient", sky.ground_ambient, error)) return false;
        sky.has_ground_ambient = true;
    }
    if (!read_number(j, "exposure", sky.exposure, 0.01f, 100.f, error)) return false;
    if (clouds && (!read_number(*clouds, "cover", sky.cloud_cover, 0.f, 1.f, error) ||
                   !read_number(*clouds, "scale", sky.cloud_scale, 0.01f, 100.f, error) ||
                   !read_number(*clouds, "speed", sky.cloud_speed, 0.f, 100.f, error) ||
                   (clouds->contains("color") && !read_color(*clouds, "color", sky.cloud_color, error)))) {
        error = "clouds: " + error;
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<const SkyGradient> get_sky(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const SkyGradient>, std::less<>> cache;
    // An empty name means no sky, so it returns before the cache and logs nothing.
    if (name.empty()) return nullptr;
    // Held through the file read and the parse, so threads asking for the same new name load it
    // once; other lookups wait meanwhile.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string file = "skies/" + std::string(name) + ".json", text;
    std::shared_ptr<SkyGradient> sky;
    if (read_content(file, text) != ContentRead::ok) {
        log_error("sky '" + std::string(name) + "' not found (" + content_path(file) + ")");
    } else {
        // With exceptions turned off, a syntax error gives a discarded value that is_object()
        // rejects, and the preset text of `error` below then serves as the message.
        auto j = nlohmann::json::parse(text, nullptr, false);
        sky = std::make_shared<SkyGradient>();
        std::string error = "not a JSON object";
        bool ok = j.is_object() && read_color(j, "top", sky->top, error) &&
                  read_color(j, "horizon", sky->horizon, error) && read_color(j, "bottom", sky->bottom, error) &&
                  read_light(j, *sky, error);
        if (!ok) {
            log_error("sky '" + content_path(file) + "': " + error);
            // Some fields may already be filled when a later one fails, so the half-read sky is
            // dropped and null goes into the cache.
            sky.reset();
        }
    }
    cache.emplace(std::string(name), sky);
    return sky;
}

}  // namespace engine
