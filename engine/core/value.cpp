/*
 * Reads a message's payload out of its variant as the type the caller asks for, or renders it as
 * text. Each get writes out only on success, so a default placed there beforehand survives a
 * mismatch. Only int and float stand in for each other; a bool is not accepted as a number.
 */
#include "engine/core/value.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/object.h"

namespace engine {

Value::Value(GameObject* o) : v_(Ref<GameObject>(o)) {}

bool Value::get(bool& out) const {
    if (auto* b = std::get_if<bool>(&v_)) { out = *b; return true; }
    return false;
}

bool Value::get(int& out) const {
    if (auto* i = std::get_if<int>(&v_)) { out = *i; return true; }
    if (auto* f = std::get_if<float>(&v_)) {
        float t = std::trunc(*f);
        // The negated test also refuses NaN, which fails both comparisons. 2147483520 is the
        // largest float below 2^31; the next one, 2147483648, would overflow int, so 3e9 returns
        // false.
        if (!(t >= static_cast<float>(std::numeric_limits<int>::min()) && t <= 2147483520.f)) return false;
        out = static_cast<int>(t);
        return true;
    }
    return false;
}

bool Value::get(float& out) const {
    if (auto* f = std::get_if<float>(&v_)) { out = *f; return true; }
    // Above 2^24 not every int has an exact float: 16777217 arrives as 16777216.
    if (auto* i = std::get_if<int>(&v_)) { out = static_cast<float>(*i); return true; }
    return false;
}

bool Value::get(std::string& out) const {
    if (auto* s = std::get_if<std::string>(&v_)) { out = *s; return true; }
    return false;
}

bool Value::get(vec3& out) const {
    if (auto* v = std::get_if<vec3>(&v_)) { out = *v; return true; }
    return false;
}

bool Value::get(Ref<GameObject>& out) const {
    if (auto* o = std::get_if<Ref<GameObject>>(&v_)) { out = *o; return true; }
    return false;
}

bool Value::get(Ref<Component>& out) const {
    if (auto* c = std::get_if<Ref<Component>>(&v_)) { out = *c; return true; }
    return false;
}

std::string Value::to_string() const {
    std::ostringstream os;
    // kind() is the variant's index, so ValueKind must keep the variant's order or std::get throws
    // here.
    switch (kind()) {
        case ValueKind::None: return "";
        case ValueKind::Bool: return std::get<bool>(v_) ? "true" : "false";
        case ValueKind::Int: return std::to_string(std::get<int>(v_));
        // Default stream precision keeps six significant digits: 1234567 prints as 1.23457e+06.
        case ValueKind::Float: os << std::get<float>(v_); return os.str();
        case ValueKind::String: return std::get<std::string>(v_);
        case ValueKind::Vec3: {
            auto v = std::get<vec3>(v_);
            os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
            return os.str();
        }
        case ValueKind::Object: {
            auto* o = std::get<Ref<GameObject>>(v_).get();
            return o ? o->name() : "null";
        }
        case ValueKind::Component: {
            auto* c = std::get<Ref<Component>>(v_).get();
            // Prints the owning object's name, not the component's type.
            return c ? c->game_object().name() : "null";
        }
    }
    return "";
}

}  // namespace engine
