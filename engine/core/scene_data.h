#pragma once
// Scene and template data as parsed from content/ (JSON). Parsing needs no
// live objects, so it can run on a worker thread; objects are built from it
// on the game thread.
#include <memory>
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

struct Template {
    std::string name;
    std::string file;
    ObjectDesc root;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> roots;
};

}  // namespace engine
