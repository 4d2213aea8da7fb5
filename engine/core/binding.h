#pragma once
// A call bound in scene data ("bound in the scene"): target object, component
// type and method, with an optional argument. Buttons and sliders keep lists.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/field_traits.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

struct Binding {
    Ref<GameObject> target;
    std::string component;  // type name; empty = every component with the method
    std::string method;
    Value argument;          // none = call without a value (or with the caller's value)

    // Calls the method; a value given here stands in for an empty argument
    // (a slider passes its value). Logs and returns false when it cannot.
    bool invoke(const Value& caller_value = {}) const;
};

// A message value from JSON: null, boolean, number, text or [x, y, z].
bool value_from_json(const nlohmann::json& j, Value& out);

// JSON: {"target": "Path/To/Object", "component": "Type", "method": "name", "argument": 3}
template <>
struct FieldTraits<Binding> {
    static bool from_json(const nlohmann::json& j, Binding& out, LoadContext& ctx, std::string& err);
    static nlohmann::json to_json(const Binding& b);
};

}  // namespace engine
