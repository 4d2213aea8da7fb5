/*
 * Reads method calls written in scene data and carries them out on the target object. Loading
 * checks the shape of the JSON and, when a component type is named, that the type has the method.
 * The call itself looks the handlers up by message id on the target's current components, so a
 * target that has gone or a value no handler accepts is found out only then, logged, and returned
 * as false.
 */
#include "engine/core/binding.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

bool Binding::invoke(const Value& caller_value) const {
    GameObject* o = target.get();
    if (!o) {
        log("binding '" + method + "': its target object is gone");
        return false;
    }
    MessageId id = find_message(method);
    // The binding's own argument wins; the caller's value is used only when the binding has none.
    const Value& v = argument.is_none() ? caller_value : argument;
    bool called = false;
    for (auto& c : o->components()) {
        // An empty component name lets every component of the object try the call. One that
        // accepts it is enough for success.
        if (!component.empty() && c->type_name() != component) continue;
        const HandlerInfo* h = id >= 0 ? c->type().find_handler(id) : nullptr;
        if (h && h->call(*h, *c, v)) called = true;
    }
    if (!called)
        log("binding: no method '" + method + "'" + (component.empty() ? "" : " on " + component) + " of '" +
            o->name() + "' takes this value");
    return called;
}

// Returns false for objects, and for arrays other than three numbers, leaving out untouched.
bool value_from_json(const nlohmann::json& j, Value& out) {
    if (j.is_null()) out = Value{};
    else if (j.is_boolean()) out = Value(j.get<bool>());
    else if (j.is_number_integer()) out = Value(j.get<int>());
    else if (j.is_number()) out = Value(j.get<float>());
    else if (j.is_string()) out = Value(j.get<std::string>());
    else if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
        out = Value(vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
    else return false;
    return true;
}

bool FieldTraits<Binding>::from_json(const nlohmann::json& j, Binding& out, LoadContext& ctx, std::string& err) {
    if (!j.is_object()) {
        err = "a binding is {\"target\", \"component\", \"method\", \"argument\"}";
        return false;
    }
    // Unknown keys are refused, so a misspelt "argument" is reported and not silently dropped.
    for (auto& [k, v] : j.items()) {
        if (k != "target" && k != "component" && k != "method" && k != "argument") {
            err = "binding: unknown key '" + k + "'";
            return false;
        }
    }
    if (!j.contains("method") || !j["method"].is_string()) {
        err = "binding: \"method\" must be a text";
        return false;
    }
    out.method = j["method"].get<std::string>();
    out.component = j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
    // With no component named there is no type to check against, so a wrong method name then shows
    // up only in invoke().
    if (!out.component.empty()) {
        const TypeInfo* t = find_type(out.component);
        if (!t) {
            err = "binding: unknown component type '" + out.component + "'";
            return false;
        }
        if (!t->find_handler(find_message(out.method))) {
            err = "binding: " + out.component + " has no method '" + out.method + "'";
            return false;
        }
    }
    // A missing "target" is passed on as JSON null, leaving Ref's own reader to decide what that
    // means.
    if (!FieldTraits<Ref<GameObject>>::from_json(j.value("target", nlohmann::json()), out.target, ctx, err)) {
        err = "binding: " + err;
        return false;
    }
    if (j.contains("argument") && !value_from_json(j["argument"], out.argument)) {
        err = "binding: the argument must be a boolean, number, text or [x, y, z]";
        return false;
    }
    return true;
}

nlohmann::json FieldTraits<Binding>::to_json(const Binding& b) {
    nlohmann::json j = {{"target", FieldTraits<Ref<GameObject>>::to_json(b.target)}, {"method", b.method}};
    // Component and argument are written only when set; target and method are written in every
    // case.
    if (!b.component.empty()) j["component"] = b.component;
    if (!b.argument.is_none()) j["argument"] = b.argument.to_string();
    return j;
}

}  // namespace engine
