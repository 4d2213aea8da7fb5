/*
 * Reads a JSON list of timed actions and plays them against a running world, as a scripted player
 * would. parse() checks the whole text up front and stops at the first mistake, so perform() can
 * trust the shape of what it gets. During the run, run_due() is called with the frame number; it
 * asks due() about the actions in list order, performs those whose turn it is and counts their
 * runs, which in turn releases actions waiting on them. Touch and aim state lives in the Script
 * between frames, so a drag or an aim carries on from earlier actions.
 */
#include "app/script.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "app/shell.h"
#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"

namespace app {
namespace {

// A verb added here also needs a branch in parse() to check its value and one in perform() to act
// on it; without the first its value would go unchecked, without the second it would do nothing.
const char* const kVerbs[] = {"press",    "hold",     "release", "time_scale", "send",       "touch_down",
                              "drag",     "touch_up", "key_down", "key_up",    "destroy_tag", "aim_tag",
                              "aim_at",   "read"};

bool read_point(const nlohmann::json& j, engine::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Reads the optional keys that hold an action back. Keys that are absent leave the action's
// defaults alone. `a` is const here, and a const json must not be indexed with a missing key, so
// contains() comes before each lookup.
bool read_wait(const nlohmann::json& a, ScriptAction& act, const std::string& where, std::string& error) {
    for (const char* k : {"id", "after"}) {
        if (!a.contains(k)) continue;
        if (!a[k].is_string() || a[k].get<std::string>().empty()) {
            error = where + ": \"" + k + "\" takes a name";
            return false;
        }
        (std::string_view(k) == "id" ? act.id : act.after) = a[k].get<std::string>();
    }
    if (a.contains("delay")) {
        // The integer test refuses 2.0 as well as 2.5, since JSON text with a decimal point parses
        // as a float. The upper limit bounds the frame + delay sum in due().
        if (!a["delay"].is_number_integer() || a["delay"].get<long long>() < 0 ||
            a["delay"].get<double>() > kMaxRunFrames) {
            error = where + ": \"delay\" must be a whole number of frames from 0";
            return false;
        }
        act.delay = a["delay"].get<long long>();
    }
    if (a.contains("when")) {
        const auto& w = a["when"];
        const bool one = w.is_object() && w.size() == 1 && (w.contains("shown") || w.contains("gone"));
        // When the shape is wrong `path` merely refers to `w`; the `!one` test below comes first,
        // so it is not used as a path then.
        const auto& path = one ? w.begin().value() : w;
        if (!one || !path.is_string() || path.get<std::string>().empty()) {
            error = where + ": \"when\" takes {\"shown\": path} or {\"gone\": path}";
            return false;
        }
        act.when_shown = w.contains("shown");
        act.when_path = path.get<std::string>();
    }
    return true;
}

}  // namespace

std::optional<Script> Script::parse(const std::string& text, float frame_time, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // reports.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("actions") || !j["actions"].is_array()) {
        error = "script: expected {\"actions\": [...]} in valid JSON";
        return std::nullopt;
    }
    Script s;
    int index = 0;
    for (auto& a : j["actions"]) {
        // Counts from 0. An action that parses is pushed exactly once, so this number agrees with
        // the vector index used in the later messages.
        std::string where = "script: action " + std::to_string(index++);
        if (!a.is_object()) {
            error = where + " is not an object";
            return std::nullopt;
        }
        ScriptAction act;
        if (a.contains("frame")) {
            if (!a["frame"].is_number_integer() || a["frame"].get<long long>() < 1 ||
                a["frame"].get<double>() > kMaxRunFrames) {
                error = where + ": \"frame\" must be a whole number from 1 to " +
                        std::to_string(static_cast<long long>(kMaxRunFrames));
                return std::nullopt;
            }
            act.frame = a["frame"].get<long long>();
        } else if (a.contains("time")) {
            if (!a["time"].is_number() || !(a["time"].get<double>() >= 0) ||
                a["time"].get<double>() / frame_time > kMaxRunFrames) {
                error = where + ": \"time\" must be a number of seconds no later than " +
                        std::to_string(static_cast<long long>(kMaxRunFrames)) + " frames";
                return std::nullopt;
            }
            // Rounds up to the first frame at or past the time: at 1/60 s a frame, 0.51 s is 30.6
            // frames, so frame 31. Taking off 1e-9 keeps a quotient a hair above a whole number on
            // that number, and max() puts time 0 on frame 1, the first one Run counts.
            act.frame = std::max(1LL, static_cast<long long>(std::ceil(a["time"].get<double>() / frame_time - 1e-9)));
        } else if (!a.contains("when") && !a.contains("after")) {
            error = where + ": needs \"frame\", \"time\", \"when\" or \"after\"";
            return std::nullopt;
        }
        if (!read_wait(a, act, where, error)) return std::nullopt;
        if (a.contains("every")) {
            // Zero is refused because due() takes `every == 0` to mean an action that runs once.
            if (!a["every"].is_number_integer() || a["every"].get<long long>() < 1) {
                error = where + ": \"every\" must be a whole number of frames from 1";
                return std::nullopt;
            }
            act.every = a["every"].get<long long>();
        }
        // Looks for the verb by name, as it may stand anywhere among the keys. Finding a second
        // one is an error rather than a choice between them.
        for (const char* v : kVerbs)
            if (a.contains(v)) {
                if (!act.verb.empty()) {
                    error = where + ": has both \"" + act.verb + "\" and \"" + v + "\"";
                    return std::nullopt;
                }
                act.verb = v;
            }
        // Refuses unknown keys, so that a misspelt "delay" stops the script instead of quietly
        // running the action at once.
        for (auto& [k, v] : a.items()) {
            bool known = k == "frame" || k == "time" || k == "every" || k == "to" || k == "tag" || k == "value" ||
                         k == "id" || k == "after" || k == "when" || k == "delay";
            for (const char* verb : kVerbs) known = known || k == verb;
            if (!known) {
                error = where + ": unknown key \"" + k + "\"";
                return std::nullopt;
            }
        }
        // The conditional makes a copy that the reference keeps alive. Indexing with an empty verb
        // would insert an empty key into `a`, hence the null stand-by.
        const auto& v = act.verb.empty() ? nlohmann::json() : a[act.verb];
        if (act.verb.empty()) {
            error = where + ": says nothing to do";
            return std::nullopt;
        } else if (act.verb == "press" || act.verb == "hold" || act.verb == "release" || act.verb == "destroy_tag" ||
                   act.verb == "read") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                error = where + ": \"" + act.verb + "\" takes " + (act.verb == "destroy_tag" ? "a tag" : "an object path");
                return std::nullopt;
            }
            act.target = v.get<std::string>();
        } else if (act.verb == "time_scale") {
            // 1e300 is no float: it would run the world on an infinite frame time.
            if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < 0) {
                error = where + ": \"time_scale\" takes a finite number from 0";
                return std::nullopt;
            }
            act.number = v.get<float>();
        } else if (act.verb == "send") {
            if (!v.is_string()) {
                error = where + ": \"send\" takes a message name";
                return std::nullopt;
            }
            act.name = v.get<std::string>();
            // Equal contains() results mean both keys or neither; only when exactly one is there
            // is its type looked at.
            if (a.contains("to") == a.contains("tag") || !(a.contains("to") ? a["to"] : a["tag"]).is_string()) {
                error = where + ": \"send\" needs exactly one of \"to\" (object path) or \"tag\"";
                return std::nullopt;
            }
            act.by_tag = a.contains("tag");
            act.target = (act.by_tag ? a["tag"] : a["to"]).get<std::string>();
            act.value = a.value("value", nlohmann::json());
            // Converted once here just to see that it can be; perform() repeats the conversion
            // without checking the result.
            engine::Value probe;
            if (!engine::value_from_json(act.value, probe)) {
                error = where + ": \"value\" must be a boolean, number, text or [x, y, z]";
                return std::nullopt;
            }
        } else if (act.verb == "touch_down" || act.verb == "drag") {
            // The same [x, y] shape has two meanings in perform(): a position for touch_down, an
            // offset from the current position for drag.
            if (!read_point(v, act.point)) {
                error = where + ": \"" + act.verb + "\" takes [x, y] pixels";
                return std::nullopt;
            }
        } else if (act.verb == "aim_tag" || act.verb == "aim_at") {
            // null leaves the target empty, which perform() takes as the order to stop aiming.
            if (!v.is_null() && (!v.is_string() || v.get<std::string>().empty())) {
                error = where + ": \"" + act.verb + "\" takes " + (act.verb == "aim_tag" ? "a tag" : "an object path") +
                        " or null";
                return std::nullopt;
            }
            if (v.is_string()) act.target = v.get<std::string>();
        } else if (act.verb == "touch_up") {
            // any value
        } else if (act.verb == "key_down" || act.verb == "key_up") {
            if (!v.is_string()) {
                error = where + ": \"" + act.verb + "\" takes a key name";
                return std::nullopt;
            }
            act.name = v.get<std::string>();
        }
        s.actions_.push_back(std::move(act));
    }
    // Each id names one action, found through a table: a script of a million
    // actions loads in one pass over them.
    std::unordered_map<std::string_view, std::size_t> by_id;
    // Ids are gathered in a pass of their own, so "after" may name an action further down the
    // list. The table's keys are views into the actions' strings: actions_ must not grow or change
    // its ids while by_id is in use.
    for (std::size_t i = 0; i < s.actions_.size(); ++i) {
        const auto& act = s.actions_[i];
        if (act.id.empty()) continue;
        if (!by_id.emplace(act.id, i).second) {
            error = "script: action " + std::to_string(i) + ": \"id\" \"" + act.id + "\" is taken";
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < s.actions_.size(); ++i) {
        auto& act = s.actions_[i];
        if (act.after.empty()) continue;
        auto it = by_id.find(act.after);
        // An action waiting on itself could never start, so that is refused along with unknown
        // names.
        if (it == by_id.end() || it->second == i) {
            error = "script: action " + std::to_string(i) + ": \"after\" names no other action's \"id\" (\"" +
                    act.after + "\")";
            return std::nullopt;
        }
        // Stored as a position, so due() reaches the other action without a search by name.
        act.after_index = static_cast<long long>(it->second);
    }
    return s;
}

std::optional<Script> Script::load(const std::string& path, float frame_time, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "script: cannot read '" + path + "'";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    auto s = parse(ss.str(), frame_time, error);
    // Puts the path before the parser's message, to tell which script was at fault.
    if (!s) error = path + ": " + error;
    return s;
}

bool Script::holds(engine::World& world, const ScriptAction& a) {
    if (a.when_path.empty()) return true;
    // Shown means on screen: a hidden card still sits at its path.
    const engine::GameObject* o = world.find(a.when_path);
    // A missing object counts as gone just as a hidden one does, so {"gone": path} holds for both
    // and {"shown": path} for neither.
    return (o && o->active_in_hierarchy()) == a.when_shown;
}

// Decides whether the action runs in this frame and, the first time its conditions are met, fixes
// `started` for good. With frame 10, delay 5 and every 3, conditions met at frame 10 give a start
// at 15 and runs at 15, 18 and 21.
bool Script::due(engine::World& world, ScriptAction& a, long long frame) {
    // An action starts at its frame once its wait holds, then runs after its delay.
    if (a.started < 0) {
        if (frame < a.frame || !holds(world, a)) return false;
        // Runs are counted as run_due() walks the list, so a follower listed after its predecessor
        // can start in the same frame; one listed before it starts a frame later at the earliest.
        if (a.after_index >= 0 && actions_[static_cast<std::size_t>(a.after_index)].runs == 0) return false;
        a.started = frame + a.delay;
    }
    // Tests for the exact frame, so run_due() has to see each frame number: a skipped one would
    // lose the action. The "when" condition is not asked again after the delay.
    if (a.every == 0) return frame == a.started;
    // A repeat does ask again. If the condition fails on its frame, that run is dropped and the
    // next chance is `every` frames later.
    return frame >= a.started && (frame - a.started) % a.every == 0 && holds(world, a);
}

void Script::run_due(engine::World& world, long long frame) {
    for (auto& a : actions_) {
        if (!due(world, a, frame)) continue;
        perform(world, a);
        // Counts an attempt even if perform() found no object and only logged it, so actions
        // waiting on this one still go ahead.
        ++a.runs;
    }
    // Comes after the actions, so an aim set in this frame already takes hold in it.
    if (!aim_target_.empty()) aim(world);
}

// Lifts the aiming touch in any case, but reports an end only if there was a target. The names are
// cleared last because the event reads aim_target_.
void Script::stop_aiming(engine::World& world, const char* why) {
    aim_.lift();
    if (!aim_target_.empty())
        world.emit_with("harness", [&]() -> nlohmann::json {
            return {{"action", "aim_end"}, {"target", aim_target_}, {"why", why}};
        });
    aim_target_.clear();
    aimed_at_.clear();
}

void Script::aim(engine::World& world) {
    // The target is looked up anew on each call, since the object may have been destroyed in
    // between. By tag, the pick may also move to another object.
    engine::GameObject* target = aim_by_tag_ ? AimTouch::pick(world, aim_target_) : world.find(aim_target_);
    if (!target) {
        stop_aiming(world, "target gone");
        return;
    }
    // Reports a target when it changes, not once a frame; stop_aiming() clears aimed_at_, so
    // aiming at the same object again is reported again.
    if (target->path() != aimed_at_) {
        aimed_at_ = target->path();
        world.emit_with("harness", [&]() -> nlohmann::json { return {{"action", "aim"}, {"target", aimed_at_}}; });
    }
    aim_.follow(world, *target);
}

// Carries out one action whose fields parse() has checked. Objects are looked up only now, and a
// missing one is logged or reported without stopping the script.
void Script::perform(engine::World& world, const ScriptAction& a) {
    auto& input = engine::Input::instance();
    if (a.verb == "press" || a.verb == "hold" || a.verb == "release") {
        engine::GameObject* o = world.find(a.target);
        if (!o) {
            engine::log("script: no active object at '" + a.target + "' to " + a.verb);
            return;
        }
        engine::Binding b;
        b.target = o;
        // The verb doubles as the method name, so "press", "hold" and "release" must match what
        // the target's components answer to.
        b.method = a.verb;
        b.invoke();
    } else if (a.verb == "read") {
        // What a player sees there: the text as drawn, and whether it is on screen.
        engine::GameObject* o = world.find(a.target);
        auto* text = o ? o->get_component<engine::Text>() : nullptr;
        nlohmann::json f = {{"path", a.target}, {"shown", o && o->active_in_hierarchy()}};
        // null, not empty text, when the object or its text component is missing, so a reader of
        // the event can tell that from a blank label.
        f["text"] = text ? nlohmann::json(text->display_text()) : nlohmann::json();
        world.emit("read", std::move(f));
    } else if (a.verb == "time_scale") {
        world.set_time_scale(a.number);
    } else if (a.verb == "send") {
        engine::Value v;
        engine::value_from_json(a.value, v);
        if (a.by_tag) {
            world.broadcast(a.target, a.name, v);
        } else if (auto* o = world.find(a.target)) {
            o->send_message(a.name, v);
        } else {
            engine::log("script: no active object at '" + a.target + "' to send " + a.name);
        }
    } else if (a.verb == "touch_down") {
        // Kept because input takes absolute positions while a drag gives an offset: down at [100,
        // 200] and a drag of [30, -20] move the touch to [130, 180], where touch_up then lifts it.
        touch_ = a.point;
        touching_ = true;
        input.touch_down(0, touch_);
    } else if (a.verb == "drag") {
        if (!touching_) {
            engine::log("script: drag without a touch down");
            return;
        }
        touch_ += a.point;
        input.touch_move(0, touch_);
    } else if (a.verb == "touch_up") {
        if (touching_) input.touch_up(0, touch_);
        touching_ = false;
    } else if (a.verb == "key_down") {
        input.key_down(a.name);
    } else if (a.verb == "key_up") {
        input.key_up(a.name);
    } else if (a.verb == "aim_tag" || a.verb == "aim_at") {
        // Has to come before the new target is stored, as it reports the old one and clears the
        // field. With a null target this is all that happens; otherwise run_due() starts following
        // after the frame's actions.
        stop_aiming(world, "replaced");
        aim_target_ = a.target;
        aim_by_tag_ = a.verb == "aim_tag";
        if (!aim_target_.empty())
            world.emit_with("harness", [&]() -> nlohmann::json {
                return {{"action", a.verb}, {"target", aim_target_}};
            });
    } else if (a.verb == "destroy_tag") {
        // The matches are collected before the first is destroyed, and the event's count is the
        // size of that list, 0 if the tag matched nothing.
        auto objs = world.find_all_with_tag(a.target);
        for (auto* o : objs) world.destroy(o);
        world.emit_with("harness", [&]() -> nlohmann::json {
            return {{"action", "destroy_tag"}, {"tag", a.target}, {"count", objs.size()}};
        });
    }
}

}  // namespace app
