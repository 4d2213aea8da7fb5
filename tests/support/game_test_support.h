#pragma once
// Shared by the game's subsystem tests: a world with a fresh in-memory profile,
// an event log that records every message and spawn with its game time, and
// scenes and templates built from JSON text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "tests/support/game_statics.h"

namespace game_test {

struct Event {
    std::string kind;
    nlohmann::json fields;
    double time = 0;
    std::int64_t frame = 0;
};

class EventLog : public engine::EventSink {
public:
    std::vector<Event> events;

    void emit(std::string_view kind, nlohmann::json fields) override {
        const auto& t = engine::World::current().time();
        events.push_back({std::string(kind), std::move(fields), t.time, t.frame_count});
    }
    // Messages of one name, in the order they were sent.
    std::vector<Event> messages(std::string_view name) const {
        std::vector<Event> out;
        for (auto& e : events)
            if (e.kind == "message" && e.fields.value("name", "") == name) out.push_back(e);
        return out;
    }
    std::vector<Event> spawns(std::string_view template_name) const {
        std::vector<Event> out;
        for (auto& e : events)
            if (e.kind == "spawn" && e.fields.value("template", "") == template_name) out.push_back(e);
        return out;
    }
    std::vector<Event> of_kind(std::string_view kind) const {
        std::vector<Event> out;
        for (auto& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // The integer values carried by the messages of one name.
    std::vector<int> int_values(std::string_view name) const {
        std::vector<int> out;
        for (auto& e : messages(name)) out.push_back(std::stoi(e.fields.value("value", "0")));
        return out;
    }
};

// prefix + number, built by appending (-O3 misreads a short literal + to_string as an overlapping copy).
inline std::string named(const char* prefix, int n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

inline engine::vec3 spawn_position(const Event& e) {
    auto& p = e.fields["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// A seed whose first draw in [a, b) is `value`: forces a component's first
// random choice without a hook in the component.
inline std::uint64_t seed_giving(int value, int a, int b) {
    for (std::uint64_t s = 1;; ++s) {
        engine::random::seed(s);
        if (engine::random::range(a, b) == value) return s;
    }
}

// An object by name, active or not (the world's look-ups see only active ones).
inline engine::GameObject* find_any(engine::World& world, std::string_view name) {
    engine::GameObject* found = nullptr;
    world.for_each_object([&](engine::GameObject* o) {
        if (!found && o->name() == name && !o->is_being_destroyed()) found = o;
    });
    return found;
}

inline void add_template(std::string_view name, std::string_view json) {
    std::string err;
    auto t = engine::Assets::instance().add_template_text(name, json, err);
    ASSERT_TRUE(t) << err;
}

inline bool load_scene_text(engine::World& world, std::string_view json, std::string* error = nullptr) {
    std::string err;
    auto desc = engine::Assets::instance().parse_scene_text("test", json, err);
    if (!desc) {
        if (error) *error = err;
        return false;
    }
    return world.load_scene_desc(*desc, error ? error : &err);
}

// A world with a fresh profile, a seeded generator and an event log.
class GameWorld : public ::testing::Test {
protected:
    GameWorld() {
        GameStatics::restore();
        engine::set_log_quiet(true);
        engine::set_prefs(engine::make_memory_pref_store());
        engine::random::seed(1);
        world.set_event_sink(&log);
    }
    ~GameWorld() override { world.set_event_sink(nullptr); }

    void load(std::string_view json) {
        std::string err;
        ASSERT_TRUE(load_scene_text(world, json, &err)) << err;
    }
    engine::GameObject* any(std::string_view name) { return find_any(world, name); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.f / 60.f);
    }
    // Steps until `pred` holds, at most `max_frames`; true when it held.
    template <class Pred>
    bool step_until(Pred pred, int max_frames = 600) {
        for (int i = 0; i < max_frames; ++i) {
            if (pred()) return true;
            step();
        }
        return pred();
    }

    EventLog log;
    engine::World world;
    engine::LogCapture lines;
};

}  // namespace game_test
