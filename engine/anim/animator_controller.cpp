/*
 * Reads state-machine controllers from JSON, checks them fully and shares them by name through a
 * cache. The parser goes through parameters, then states, then transitions, since the later parts
 * refer to the earlier ones by name and are stored as indices into them. The first problem ends
 * parsing with a message that says where it is, so a controller that gets through has only valid
 * indices, which Animator uses without checking. Finished controllers are immutable and shared,
 * and one mutex guards the cache.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/content.h"

namespace engine {

// Gives the index that transitions and default_state store, or -1. Parsing refuses repeated names,
// so at most one state matches in a parsed controller.
int AnimatorController::find_state(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::find_param(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

using nlohmann::json;

// Reads the members of one JSON object, each checked for kind; the first problem
// is kept in `error`, with `where` in front of it.
class Reader {
public:
    // Keeps references to the JSON value and the error text, so both must outlive the reader.
    // Readers of nested parts write to the same error text.
    Reader(const json& j, std::string where, std::string& error) : j_(j), where_(std::move(where)), error_(error) {}

    bool object(std::initializer_list<const char*> allowed) {
        if (!j_.is_object()) return fail("must be an object");
        // Unknown entries are refused so that a misspelled optional one, such as "lenght", is an
        // error and not a silent default.
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
                return fail("unknown entry '" + it.key() + "'");
        return true;
    }
    // An absent optional member leaves out as it was, so defaults are whatever the caller's struct
    // starts with. This goes for number and flag as well.
    bool text(const char* key, std::string& out, bool required = false) {
        return get(key, required, [&](const json& v) {
            if (!v.is_string()) return false;
            out = v.get<std::string>();
            return true;
        }, "a text");
    }
    // Finite and within float range (a cast from beyond it would be undefined).
    bool number(const char* key, float& out) {
        return get(key, false, [&](const json& v) {
            if (!v.is_number()) return false;
            double d = v.get<double>();
            // The negated form also refuses NaN, for which every ordering comparison is false.
            if (!(std::abs(d) <= 1e30)) return false;
            out = static_cast<float>(d);
            return true;
        }, "a number of sensible size");
    }
    bool flag(const char* key, bool& out) {
        return get(key, false, [&](const json& v) {
            if (!v.is_boolean()) return false;
            out = v.get<bool>();
            return true;
        }, "true or false");
    }
    // A list member; absent reads as empty.
    bool list(const char* key, const json*& out) {
        // The empty list is static so that the pointer stays valid after the call. Otherwise out
        // points into the parsed document and lasts as long as it does.
        static const json empty = json::array();
        out = &empty;
        return get(key, false, [&](const json& v) {
            out = &v;
            return v.is_array();
        }, "a list");
    }
    // Keeps the first message only, and returns false so that callers can report and leave in one
    // statement.
    bool fail(const std::string& what) {
        if (error_.empty()) error_ = where_ + what;
        return false;
    }

private:
    // The shared path of the typed readers: find the member, let read check and store it, and name
    // the expected kind on failure. Absence is an error just for required members.
    template <class F>
    bool get(const char* key, bool required, F&& read, const char* kind) {
        auto it = j_.find(key);
        if (it == j_.end()) return required ? fail(std::string("'") + key + "' is missing") : true;
        return read(*it) || fail(std::string("'") + key + "' must be " + kind);
    }
    const json& j_;
    std::string where_;
    std::string& error_;
};

// Appends the parameter only after every check. Its place in the list becomes the index that
// conditions store.
bool parse_param(const json& j, std::size_t index, AnimatorController& c, std::string& error) {
    Reader r(j, "parameter " + std::to_string(index) + ": ", error);
    AnimatorParam p;
    std::string type;
    if (!r.object({"name", "type", "default"}) || !r.text("name", p.name, true) || !r.text("type", type, true))
        return false;
    static const std::pair<const char*, AnimatorParamType> kTypes[] = {{"bool", AnimatorParamType::Bool},
                                                                       {"float", AnimatorParamType::Float},
                                                                       {"int", AnimatorParamType::Int},
                                                                       {"trigger", AnimatorParamType::Trigger}};
    auto t = std::find_if(std::begin(kTypes), std::end(kTypes), [&](auto& k) { return type == k.first; });
    if (t == std::end(kTypes)) return r.fail("unknown type '" + type + "' (bool, float, int or trigger)");
    p.type = t->second;
    if (p.type == AnimatorParamType::Float || p.type == AnimatorParamType::Int) {
        if (!r.number("default", p.default_value)) return false;
        // An int default of 2.9 becomes 2, the whole number Animator then starts with.
        if (p.type == AnimatorParamType::Int) p.default_value = std::trunc(p.default_value);
    } else {
        // Bools and triggers share the float field as 1 or 0; Animator reads anything but 0 as
        // set.
        bool on = false;
        if (!r.flag("default", on)) return false;
        p.default_value = on ? 1.f : 0.f;
    }
    // Lookup is by name and stops at the first match, so a second one could never be reached.
    if (c.find_param(p.name) >= 0) return r.fail("'" + p.name + "' is declared twice");
    c.parameters.push_back(std::move(p));
    return true;
}

bool parse_state(const json& j, std::size_t index, AnimatorController& c, std::string& error) {
    Reader r(j, "state " + std::to_string(index) + ": ", error);
    AnimatorState s;
    if (!r.object({"name", "tag", "length", "speed", "loop", "clip"}) || !r.text("name", s.name, true) ||
        !r.text("tag", s.tag) || !r.number("length", s.length) || !r.number("speed", s.speed) ||
        !r.flag("loop", s.loop) || !r.text("clip", s.clip))
        return false;
    // Animator divides by the length. The test runs on the float, so a tiny value such as 1e-50,
    // which rounds to 0, is refused too.
    if (!(s.length > 0.f)) return r.fail("length must be positive");
    if (c.find_state(s.name) >= 0) return r.fail("'" + s.name + "' is declared twice");
    c.states.push_back(std::move(s));
    return true;
}

// Needs the parameters already in c, as the name is resolved to an index here. out may be partly
// filled on failure, so callers must drop it then.
bool parse_condition(const json& j, const std::string& where, AnimatorCondition& out, const AnimatorController& c,
                     std::string& error) {
    Reader r(j, where, error);
    std::string param, mode;
    if (!r.object({"param", "mode", "threshold"}) || !r.text("param", param, true) || !r.text("mode", mode, true) ||
        !r.number("threshold", out.threshold))
        return false;
    out.param = c.find_param(param);
    if (out.param < 0) return r.fail("unknown parameter '" + param + "'");
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"if", ConditionMode::If},         {"if_not", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},     {"equals", ConditionMode::Equals}, {"not_equal", ConditionMode::NotEqual}};
    auto m = std::find_if(std::begin(kModes), std::end(kModes), [&](auto& k) { return mode == k.first; });
    if (m == std::end(kModes)) return r.fail("unknown mode '" + mode + "'");
    out.mode = m->second;
    const AnimatorParamType type = c.parameters[static_cast<std::size_t>(out.param)].type;
    bool fits = false;
    // The mode must suit the field that Animator tests: flag for bools and triggers, number for
    // ordering, integer for equality. Floats therefore have no equality modes, and a trigger can
    // be tested with "if" but not with "if_not".
    switch (out.mode) {
        case ConditionMode::If: fits = type == AnimatorParamType::Bool || type == AnimatorParamType::Trigger; break;
        case ConditionMode::IfNot: fits = type == AnimatorParamType::Bool; break;
        case ConditionMode::Greater:
        case ConditionMode::Less: fits = type == AnimatorParamType::Float || type == AnimatorParamType::Int; break;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual: fits = type == AnimatorParamType::Int; break;
    }
    if (!fits) return r.fail("mode '" + mode + "' does not fit parameter '" + param + "'");
    return true;
}

bool parse_transition(const json& j, std::size_t index, AnimatorController& c, std::string& error) {
    Reader r(j, "transition " + std::to_string(index) + ": ", error);
    AnimatorTransition t;
    std::string from, to;
    const json* conditions = nullptr;
    if (!r.object({"from", "to", "conditions", "has_exit_time", "exit_time", "duration", "can_transition_to_self"}) ||
        !r.text("from", from, true) || !r.text("to", to, true) || !r.list("conditions", conditions) ||
        !r.flag("has_exit_time", t.has_exit_time) || !r.number("exit_time", t.exit_time) ||
        !r.number("duration", t.duration) || !r.flag("can_transition_to_self", t.can_transition_to_self))
        return false;
    // -1 means any state here but "not found" from find_state, so the text is tested again below
    // to tell the two apart.
    t.from = from == "any" ? -1 : c.find_state(from);
    if (from != "any" && t.from < 0) return r.fail("unknown state '" + from + "'");
    t.to = c.find_state(to);
    if (t.to < 0) return r.fail("unknown state '" + to + "'");
    // Zero is allowed for both: a duration of 0 switches state at once with no fade.
    if (t.exit_time < 0.f || t.duration < 0.f) return r.fail("exit time and duration cannot be negative");
    // Condition errors name the whole transition, for example "transition 2 (idle -> run)
    // condition 0: unknown parameter 'x'".
    const std::string where = "transition " + std::to_string(index) + " (" + from + " -> " + to + ") condition ";
    for (std::size_t i = 0; i < conditions->size(); ++i) {
        AnimatorCondition cond;
        if (!parse_condition((*conditions)[i], where + std::to_string(i) + ": ", cond, c, error)) return false;
        t.conditions.push_back(cond);
    }
    // Without either it would fire every frame.
    if (t.conditions.empty() && !t.has_exit_time) return r.fail("needs a condition or an exit time");
    c.transitions.push_back(std::move(t));
    return true;
}

}  // namespace

// Returns nothing on failure, with the reason in error; on success error is empty. JSON syntax
// errors arrive as exceptions and are turned into the same kind of message, so callers have one
// way to handle both.
std::optional<AnimatorController> parse_animator_controller(std::string_view text, std::string& error) {
    error.clear();
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    AnimatorController c;
    Reader top(j, "", error);
    const json *params = nullptr, *states = nullptr, *transitions = nullptr;
    std::string default_state;
    if (!top.object({"parameters", "default_state", "states", "transitions"}) || !top.list("parameters", params) ||
        !top.list("states", states) || !top.list("transitions", transitions) ||
        !top.text("default_state", default_state))
        return std::nullopt;
    for (std::size_t i = 0; i < params->size(); ++i)
        if (!parse_param((*params)[i], i, c, error)) return std::nullopt;
    // Animator enters a state as soon as it loads a controller, so there must be at least one.
    if (states->empty()) {
        error = "there are no states";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < states->size(); ++i)
        if (!parse_state((*states)[i], i, c, error)) return std::nullopt;
    // Without a name default_state keeps its initial value.
    if (!default_state.empty()) {
        c.default_state = c.find_state(default_state);
        if (c.default_state < 0) {
            error = "default state '" + default_state + "' is not one of the states";
            return std::nullopt;
        }
    }
    // All states are known by now, so a transition may lead to one listed later than its source.
    for (std::size_t i = 0; i < transitions->size(); ++i)
        if (!parse_transition((*transitions)[i], i, c, error)) return std::nullopt;
    // Any-state transitions are tried first.
    std::stable_partition(c.transitions.begin(), c.transitions.end(),
                          [](const AnimatorTransition& t) { return t.from < 0; });
    // File order stands within each group, and the first transition that holds wins. idle -> run,
    // any -> hit, run -> idle becomes any -> hit, idle -> run, run -> idle.
    return c;
}

// ---- the cache ----

namespace {
// The mutex guards the map; the controllers themselves are const and need no lock. std::less<>
// lets a string_view be looked up without building a string.
struct Library {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};
// Built on first use, so it is ready even for calls made while other statics are being set up.
Library& library() {
    static Library l;
    return l;
}

// Parses before taking the lock, so slow work does not hold up other lookups. Text that fails is
// not cached, and an earlier controller of that name stays. On success the entry is replaced,
// while holders of the old pointer keep the old controller.
std::shared_ptr<const AnimatorController> store(std::string_view name, std::string_view text, const std::string& file,
                                                std::string& error) {
    auto parsed = parse_animator_controller(text, error);
    if (!parsed) {
        error = file + ": " + error;
        return nullptr;
    }
    // The name comes from the caller, not the JSON, and must be set before the controller becomes
    // const.
    parsed->name = std::string(name);
    auto c = std::make_shared<const AnimatorController>(std::move(*parsed));
    std::lock_guard lock(library().mutex);
    library().controllers[std::string(name)] = c;
    return c;
}
}  // namespace

std::shared_ptr<const AnimatorController> get_animator_controller(std::string_view name, std::string& error) {
    {
        // The lock ends with this block: store locks the same mutex, which is not recursive, so
        // holding it on would deadlock. Two threads may thus both load a missing name; each gets a
        // usable controller and the later store stays in the cache.
        std::lock_guard lock(library().mutex);
        auto it = library().controllers.find(name);
        if (it != library().controllers.end()) return it->second;
    }
    const std::string file = "controllers/" + std::string(name) + ".json";
    std::string text;
    if (read_content(file, text) != ContentRead::ok) {
        error = file + ": no such file";
        return nullptr;
    }
    return store(name, text, file, error);
}

// Once stored, get_animator_controller finds this text's controller under the name without reading
// content. The file name serves error messages only.
std::shared_ptr<const AnimatorController> add_animator_controller_text(std::string_view name, std::string_view text,
                                                                       std::string& error) {
    return store(name, text, "controllers/" + std::string(name) + ".json", error);
}

// Empties the cache only. Animators keep the controller they hold, and one whose controller name
// is unchanged does not load again.
void clear_animator_controllers() {
    std::lock_guard lock(library().mutex);
    library().controllers.clear();
}

}  // namespace engine
