#pragma once
// How each kind of editor field is read from scene data and written back.
// Modules add specialisations for their own asset kinds.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Component;
struct Template;
class ParsedFields;

// What a field loader may ask while a scene or template is being built.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object at `path` inside the scene or template being built; null if none.
    virtual GameObject* resolve(std::string_view path) = 0;
    // A template by asset name; null (with error set) if there is none.
    virtual std::shared_ptr<const Template> find_template(std::string_view name, std::string& error) = 0;
    // Where values parsed from the data being read may be kept for the next copy
    // of it: the template's, when a template is being copied; null otherwise.
    virtual ParsedFields* parsed_fields() { return nullptr; }
};

template <class T, class = void>
struct FieldTraits;  // every supported field type specialises this

// An asset reference by name: a template.
struct TemplateRef {
    std::string name;
    std::shared_ptr<const Template> ptr;
    explicit operator bool() const { return ptr != nullptr; }
    const Template* get() const { return ptr.get(); }
};

// Optional names for enum fields, so scene data can say "random_after" for 1.
template <class E>
struct EnumNames {
    static constexpr const char* const* names = nullptr;
    static constexpr int count = 0;
};

namespace detail {
bool is_number(const nlohmann::json& j);
std::string kind_name(const nlohmann::json& j);
bool read_floats(const nlohmann::json& j, float* out, int n, std::string& err);
// A JSON number into an int or a float; refuses what does not fit (out of the
// 32-bit range, or not finite as a float).
bool read_int(const nlohmann::json& j, int& out, std::string& err);
bool read_float(const nlohmann::json& j, float& out, std::string& err);
// True (with err set) when v lies outside [lo, hi].
bool out_of_range(double v, double lo, double hi, std::string& err);
nlohmann::json object_path_json(const GameObject* o);
GameObject* component_object(const Component* c);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static bool from_json(const nlohmann::json& j, bool& out, LoadContext&, std::string& err) {
        if (j.is_boolean()) { out = j.get<bool>(); return true; }
        if (j.is_number_integer()) { out = j.get<long long>() != 0; return true; }
        err = "expected a boolean, found " + detail::kind_name(j);
        return false;
    }
    static nlohmann::json to_json(bool v) { return v; }
};

template <>
struct FieldTraits<int> {
    static bool from_json(const nlohmann::json& j, int& out, LoadContext&, std::string& err) {
        if (j.is_number()) return detail::read_int(j, out, err);
        if (j.is_boolean()) { out = j.get<bool>() ? 1 : 0; return true; }
        err = "expected an integer, found " + detail::kind_name(j);
        return false;
    }
    static nlohmann::json to_json(int v) { return v; }
};

template <>
struct FieldTraits<float> {
    static bool from_json(const nlohmann::json& j, float& out, LoadContext&, std::string& err) {
        if (detail::is_number(j)) return detail::read_float(j, out, err);
        err = "expected a number, found " + detail::kind_name(j);
        return false;
    }
    static nlohmann::json to_json(float v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static bool from_json(const nlohmann::json& j, std::string& out, LoadContext&, std::string& err) {
        if (j.is_string()) { out = j.get<std::string>(); return true; }
        if (j.is_null()) { out.clear(); return true; }
        err = "expected a text, found " + detail::kind_name(j);
        return false;
    }
    static nlohmann::json to_json(const std::string& v) { return v; }
};

template <int N, class V>
struct VecTraits {
    static bool from_json(const nlohmann::json& j, V& out, LoadContext&, std::string& err) {
        float f[4] = {0, 0, 0, 1};
        if (!detail::read_floats(j, f, N, err)) return false;
        for (int i = 0; i < N; ++i) out[i] = f[i];
        return true;
    }
    static nlohmann::json to_json(const V& v) {
        auto a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <> struct FieldTraits<vec2> : VecTraits<2, vec2> {};
template <> struct FieldTraits<vec3> : VecTraits<3, vec3> {};
// Colours and other 4-vectors: [r, g, b] (alpha 1) or [r, g, b, a].
template <>
struct FieldTraits<vec4> {
    static bool from_json(const nlohmann::json& j, vec4& out, LoadContext&, std::string& err) {
        float f[4] = {0, 0, 0, 1};
        int n = j.is_array() && j.size() == 3 ? 3 : 4;
        if (!detail::read_floats(j, f, n, err)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static nlohmann::json to_json(const vec4& v) { return {v.x, v.y, v.z, v.w}; }
};
// Rotations are written as Euler degrees.
template <>
struct FieldTraits<quat> {
    static bool from_json(const nlohmann::json& j, quat& out, LoadContext&, std::string& err) {
        float f[3] = {0, 0, 0};
        if (!detail::read_floats(j, f, 3, err)) return false;
        out = euler(vec3{f[0], f[1], f[2]});
        return true;
    }
    static nlohmann::json to_json(const quat& q) {
        vec3 e = to_euler(q);
        return {e.x, e.y, e.z};
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool from_json(const nlohmann::json& j, E& out, LoadContext&, std::string& err) {
        if (j.is_number_integer()) {
            int v = j.get<int>();
            if (EnumNames<E>::count > 0 && (v < 0 || v >= EnumNames<E>::count)) {
                err = "value " + std::to_string(v) + " is out of range";
                return false;
            }
            out = static_cast<E>(v);
            return true;
        }
        if (j.is_string() && EnumNames<E>::names) {
            auto s = j.get<std::string>();
            for (int i = 0; i < EnumNames<E>::count; ++i)
                if (s == EnumNames<E>::names[i]) { out = static_cast<E>(i); return true; }
            err = "unknown value '" + s + "'";
            return false;
        }
        err = "expected an enumeration value, found " + detail::kind_name(j);
        return false;
    }
    static nlohmann::json to_json(E v) {
        int i = static_cast<int>(v);
        if (EnumNames<E>::names && i >= 0 && i < EnumNames<E>::count) return EnumNames<E>::names[i];
        return i;
    }
};

namespace detail {
// A JSON list (or null, for none) read entry by entry; a bad entry is named by its index.
template <class T>
bool list_from_json(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, std::string& err) {
    if (j.is_null()) { out.clear(); return true; }
    if (!j.is_array()) {
        err = "expected a list, found " + kind_name(j);
        return false;
    }
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T item{};
        if (!FieldTraits<T>::from_json(j[i], item, ctx, err)) {
            err = "entry " + std::to_string(i) + ": " + err;
            return false;
        }
        out[i] = std::move(item);
    }
    return true;
}
template <class T>
nlohmann::json list_to_json(const std::vector<T>& v) {
    auto a = nlohmann::json::array();
    for (auto& x : v) a.push_back(FieldTraits<T>::to_json(x));
    return a;
}
}  // namespace detail

template <class T>
struct FieldTraits<std::vector<T>> {
    static bool from_json(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, std::string& err) {
        return detail::list_from_json(j, out, ctx, err);
    }
    static nlohmann::json to_json(const std::vector<T>& v) { return detail::list_to_json(v); }
};

// Vector<bool> has proxy references; keep it out of editor data.
template <>
struct FieldTraits<std::vector<bool>>;

// An object reference: the path of the object inside the same scene or template.
template <>
struct FieldTraits<Ref<GameObject>> {
    static bool from_json(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx, std::string& err);
    static nlohmann::json to_json(const Ref<GameObject>& r) { return detail::object_path_json(r.get()); }
};

// A component reference: the path of its object; the first component of the
// field's type on that object is taken.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool from_json(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, std::string& err) {
        Ref<GameObject> o;
        if (!FieldTraits<Ref<GameObject>>::from_json(j, o, ctx, err)) return false;
        out = nullptr;
        if (!o) return true;
        T* c = component_of(o.get());
        if (!c) {
            err = "object '" + j.get<std::string>() + "' has no component of the field's type";
            return false;
        }
        out = c;
        return true;
    }
    static nlohmann::json to_json(const Ref<T>& r) {
        return r ? detail::object_path_json(detail::component_object(r.get())) : nlohmann::json();
    }
    static T* component_of(GameObject* o);
};

template <>
struct FieldTraits<TemplateRef> {
    static bool from_json(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx, std::string& err);
    static nlohmann::json to_json(const TemplateRef& r) {
        return r.name.empty() ? nlohmann::json() : nlohmann::json(r.name);
    }
};

}  // namespace engine
