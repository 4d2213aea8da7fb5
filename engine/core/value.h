#pragma once
// The value a message carries.
#include <string>
#include <variant>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

enum class ValueKind { None, Bool, Int, Float, String, Vec3, Object, Component };

class Value {
public:
    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(static_cast<float>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const vec3& v) : v_(v) {}
    Value(Ref<GameObject> o) : v_(o) {}
    Value(GameObject* o);
    Value(Ref<Component> c) : v_(c) {}

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool is_none() const { return v_.index() == 0; }

    // Conversions used by message dispatch: int and float convert (float to int
    // truncates toward zero); any other mismatch fails.
    bool get(bool& out) const;
    bool get(int& out) const;
    bool get(float& out) const;
    bool get(std::string& out) const;
    bool get(vec3& out) const;
    bool get(Ref<GameObject>& out) const;
    bool get(Ref<Component>& out) const;

    // Readable form for logs and the event log.
    std::string to_string() const;

private:
    std::variant<std::monostate, bool, int, float, std::string, vec3, Ref<GameObject>, Ref<Component>> v_;
};

}  // namespace engine
