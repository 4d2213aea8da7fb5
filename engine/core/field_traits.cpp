/*
 * Checks and converts JSON values for the field traits, which pass their numbers, vectors and
 * references through here. A refused value returns false with a one-line reason in err, and list
 * readers put the entry's index in front of it. References to objects and templates are looked up
 * through the LoadContext of the scene or template being built.
 */
#include "engine/core/field_traits.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/scene_data.h"

namespace engine::detail {

bool is_number(const nlohmann::json& j) { return j.is_number(); }

std::string kind_name(const nlohmann::json& j) {
    // Signed, unsigned and floating numbers are separate types in the JSON library; they share the
    // default.
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "a number";
    }
}

bool read_floats(const nlohmann::json& j, float* out, int n, std::string& err) {
    // The size test comes first so that the loop never indexes past the list; out must have room
    // for n floats.
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        err = "expected a list of " + std::to_string(n) + " numbers, found " + kind_name(j);
        if (j.is_array()) err += " of " + std::to_string(j.size());
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) {
            err = "entry " + std::to_string(i) + " is not a number";
            return false;
        }
        // When a later entry fails, the earlier ones are already in out, so the vector traits pass
        // a scratch array and copy it only on success.
        if (!read_float(j[static_cast<std::size_t>(i)], out[i], err)) {
            err = "entry " + std::to_string(i) + ": " + err;
            return false;
        }
    }
    return true;
}

bool read_int(const nlohmann::json& j, int& out, std::string& err) {
    // Checked before narrowing: 4294967296 must not become 0, nor 1e300 anything.
    double d = j.is_number_integer() ? (j.is_number_unsigned() ? static_cast<double>(j.get<unsigned long long>())
                                                               : static_cast<double>(j.get<long long>()))
                                     : j.get<double>();
    // Written as a negated range so that NaN is refused too. Both limits are exact in a double:
    // 2147483647 passes, 2147483648 does not.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
        err = "expected a 32-bit integer, found " + j.dump();
        return false;
    }
    // A fraction is cut towards zero: 2.7 gives 2 and -2.7 gives -2.
    out = j.is_number_integer() ? static_cast<int>(j.get<long long>()) : static_cast<int>(d);
    return true;
}

bool read_float(const nlohmann::json& j, float& out, std::string& err) {
    double d = j.get<double>();
    // Tested as a double, before the cast: 1e39 is a valid double but too large for a float.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        err = "expected a finite 32-bit number, found " + j.dump();
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool out_of_range(double v, double lo, double hi, std::string& err) {
    // NaN fails both comparisons and so is reported as out of range.
    if (v >= lo && v <= hi) return false;
    char buf[96];
    // A %g value takes at most 13 characters (-1.23457e-308), so three of them and the 34 of fixed
    // text fit in buf.
    std::snprintf(buf, sizeof buf, "expected a value from %g to %g, found %g", lo, hi, v);
    err = buf;
    return true;
}

// No object becomes JSON null, which from_json below reads back as an empty reference.
nlohmann::json object_path_json(const GameObject* o) { return o ? nlohmann::json(o->path()) : nlohmann::json(); }

// Kept out of the header because Component is only declared there, and this call needs its full
// definition.
GameObject* component_object(const Component* c) { return c ? &c->game_object() : nullptr; }

}  // namespace engine::detail

namespace engine {

bool FieldTraits<Ref<GameObject>>::from_json(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx,
                                             std::string& err) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        err = "expected an object path, found " + detail::kind_name(j);
        return false;
    }
    auto path = j.get<std::string>();
    GameObject* o = ctx.resolve(path);
    // A path that leads nowhere is an error, unlike null, and out keeps its old value.
    if (!o) {
        err = "no object at path '" + path + "'";
        return false;
    }
    out = o;
    return true;
}

bool FieldTraits<TemplateRef>::from_json(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx,
                                         std::string& err) {
    // Null and empty text both mean no template; to_json writes null for an empty name.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out = {};
        return true;
    }
    if (!j.is_string()) {
        err = "expected a template name, found " + detail::kind_name(j);
        return false;
    }
    out.name = j.get<std::string>();
    // find_template fills err itself when it returns null. The name is already stored by then, so
    // out keeps it even on failure.
    out.ptr = ctx.find_template(out.name, err);
    return out.ptr != nullptr;
}

}  // namespace engine
