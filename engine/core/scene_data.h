#pragma once
// Scene and template data as parsed from content/ (JSON). Parsing needs no
// live objects, so it can run on a worker thread; objects are built from it
// on the game thread.
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TypeInfo;
struct Template;

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    nlohmann::json fields;  // field name -> value, checked when the object is built
};

struct ObjectDesc {
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<vec3> position;
    std::optional<vec3> rotation;  // Euler degrees
    std::optional<vec3> scale;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    // An embedded copy of a template; the fields above override its root.
    std::shared_ptr<const Template> from_template;
    // Field values set on the embedded template's components: type -> {field: value}.
    nlohmann::json overrides;
    // Objects this builds (embedded templates expanded) and its nesting depth.
    std::size_t objects = 1;
    int depth = 1;
};

// What one scene load or template copy may build: deeper nesting or more
// objects is a data mistake (or a template bomb), refused before anything is built.
constexpr int kMaxObjectDepth = 64;
constexpr std::size_t kMaxObjectsPerLoad = 100000;

// Field values parsed from a template's data, kept with the template so that later
// copies take a copy of the value instead of parsing the same data again (a
// soldier's clip list is some hundred keys). Keyed by the data's place in the
// template, which lives as long as the template does.
class ParsedFields {
public:
    ParsedFields() = default;
    ParsedFields(const ParsedFields&) {}  // a copied template starts with none
    ParsedFields& operator=(const ParsedFields&) { return *this; }

    template <class T>
    std::shared_ptr<const T> find(const nlohmann::json& at) const {
        std::lock_guard lock(mutex_);
        auto it = values_.find({&at, typeid(T)});
        return it == values_.end() ? nullptr : std::static_pointer_cast<const T>(it->second);
    }
    template <class T>
    void keep(const nlohmann::json& at, std::shared_ptr<const T> value) {
        std::lock_guard lock(mutex_);
        values_[{&at, typeid(T)}] = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::pair<const nlohmann::json*, std::type_index>, std::shared_ptr<const void>> values_;
};

struct Template {
    std::string name;
    std::string file;
    ObjectDesc root;
    mutable ParsedFields parsed;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> roots;
};

}  // namespace engine
