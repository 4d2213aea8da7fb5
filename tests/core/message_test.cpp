/*
 * Sends messages by name to objects and checks which component methods run, with what argument,
 * and what the world logs or reports about it. Two small components append a line of text to `got`
 * for each call, and their registrations tie message names to those methods. The fixture gives
 * each test a new world holding one object with a Receiver, so a test sends and then reads `got`
 * back. The sends go first to one object, then to a whole tag, and last under an event sink that
 * the world tells of deliveries.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Each handler writes text naming the parameter type it was given, so the expected strings show
// which conversion took place. std::to_string prints six decimals, which is why 3 arrives as
// "float 3.000000".
struct Receiver : Component {
    std::vector<std::string> got;
    void hit() { got.push_back("hit"); }
    void damage_is(float d) { got.push_back("float " + std::to_string(d)); }
    void my_spawn_id(int i) { got.push_back("int " + std::to_string(i)); }
    void game_is_ended(bool b) { got.push_back(b ? "won" : "lost"); }
    void say(std::string s) { got.push_back("say " + s); }
};

// Shares the message name "hit" with Receiver but writes different text, so the two calls cannot
// be confused.
struct Other : Component {
    std::vector<std::string> got;
    void hit() { got.push_back("other hit"); }
};

}  // namespace

// The string is the name a sender uses; here it matches the method's own name.
VARNOK_REGISTER(Receiver) {
    reg.handler("hit", &Receiver::hit)
        .handler("damage_is", &Receiver::damage_is)
        .handler("my_spawn_id", &Receiver::my_spawn_id)
        .handler("game_is_ended", &Receiver::game_is_ended)
        .handler("say", &Receiver::say);
}
VARNOK_REGISTER(Other) { reg.handler("hit", &Other::hit); }

namespace {

// `expected` is the full content of `got` after one send, so an empty list means that no handler
// ran.
struct Case {
    const char* message;
    Value value;
    std::vector<std::string> expected;
};

// The members' order matters: `obj` is made by `world`, and `r` by `obj`, so each must be declared
// after the one it uses.
class Messages : public ::testing::Test {
protected:
    World world;
    GameObject* obj = world.create_object("target");
    Receiver* r = obj->add_component<Receiver>();
};

}  // namespace

TEST_F(Messages, values_convert_between_int_and_float_and_other_mismatches_do_not_call) {
    const Case cases[] = {
        {"damage_is", Value(3), {"float 3.000000"}},
        {"damage_is", Value(2.5f), {"float 2.500000"}},
        {"my_spawn_id", Value(2.9f), {"int 2"}},     // truncates toward zero
        {"my_spawn_id", Value(-2.9f), {"int -2"}},
        {"my_spawn_id", Value("2"), {}},            // text is not a number
        {"game_is_ended", Value(true), {"won"}},
        {"game_is_ended", Value(1), {}},            // no int-to-bool conversion
        {"say", Value("hi"), {"say hi"}},
        {"hit", Value(5), {"hit"}},                 // a handler without a parameter ignores the value
        {"damage_is", Value(), {}},                 // a handler with one needs a value
        {"nobody_has_this", Value(1), {}},
    };
    for (const auto& c : cases) {
        // One Receiver serves the whole table, so lines left by the send before would spoil the
        // comparison.
        r->got.clear();
        obj->send_message(c.message, c.value, false);
        EXPECT_EQ(r->got, c.expected) << c.message << " with " << c.value.to_string();
        // By a name interned once: the same calls.
        r->got.clear();
        obj->send_message(Message(c.message), c.value, false);
        EXPECT_EQ(r->got, c.expected) << "interned " << c.message << " with " << c.value.to_string();
    }
}

TEST_F(Messages, every_component_in_order_disabled_ones_too) {
    auto* o = obj->add_component<Other>();
    // The enabled flag does not hold messages back; the object's active flag, in the next test,
    // does.
    r->set_enabled(false);
    obj->send_message("hit");
    EXPECT_EQ(r->got, (std::vector<std::string>{"hit"}));
    EXPECT_EQ(o->got, (std::vector<std::string>{"other hit"}));
}

TEST_F(Messages, an_inactive_object_receives_nothing) {
    obj->set_active(false);
    obj->send_message("hit", {}, false);
    EXPECT_TRUE(r->got.empty());
}

TEST_F(Messages, a_missing_receiver_logs_one_line_only_when_required) {
    LogCapture log;
    // Has no component to take the message, so both sends go unhandled. Only the second, which
    // leaves out the final `false`, requires a receiver and logs.
    GameObject* empty = world.create_object("empty");
    empty->send_message("play_wave_sound", {}, false);
    EXPECT_TRUE(log.lines().empty());
    empty->send_message("play_wave_sound");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("play_wave_sound"), std::string::npos);
    obj->send_message("hit");
    EXPECT_EQ(log.lines().size(), 1u) << "a handled message logs nothing";
}

TEST_F(Messages, broadcast_reaches_every_active_object_with_the_tag) {
    GameObject* second = world.create_object("second");
    auto* r2 = second->add_component<Receiver>();
    GameObject* third = world.create_object("third");
    auto* r3 = third->add_component<Receiver>();
    for (auto* o : {obj, second, third}) o->set_tag("enemy_soldier");
    third->set_active(false);
    // No Receiver handles this name, so it adds nothing to `got`, and the sizes of 1 below count
    // "hit" alone.
    world.broadcast("enemy_soldier", "start_shooting_test", {}, false);
    world.broadcast("enemy_soldier", "hit");
    EXPECT_EQ(r->got.size(), 1u);
    EXPECT_EQ(r2->got.size(), 1u);
    EXPECT_TRUE(r3->got.empty());
}

namespace {

// A sink that tells apart the events it was given with their fields and those it was only told of.
struct Tally : EventSink {
    // Set before the sink is installed; through wants_fields it decides whether the world calls
    // emit or count.
    bool fields = true;
    std::vector<nlohmann::json> given;
    std::vector<std::string> counted;
    void emit(std::string_view kind, nlohmann::json f) override {
        // The kind is stored among the fields, so one element of `given` holds the whole event.
        f["kind"] = kind;
        given.push_back(std::move(f));
    }
    bool wants_fields() const override { return fields; }
    void count(std::string_view kind) override { counted.emplace_back(kind); }
};

}  // namespace

// Each message delivered is an event; its fields are built only for a sink that records them.
TEST_F(Messages, a_delivered_message_is_an_event_whose_fields_are_built_only_when_recorded) {
    for (bool recording : {true, false}) {
        Tally tally;
        tally.fields = recording;
        world.set_event_sink(&tally);
        EXPECT_EQ(world.records_events(), recording);
        // Counts runs of the lambda below, which must not run at all when the sink wants no
        // fields.
        int built = 0;
        obj->send_message("damage_is", 2.5f);
        world.emit_with("custom", [&] {
            ++built;
            return nlohmann::json{{"a", 1}};
        });
        // The world outlives `tally`, which dies at the end of each round, so the pointer has to
        // be taken back first.
        world.set_event_sink(nullptr);
        if (recording) {
            ASSERT_EQ(tally.given.size(), 2u);
            EXPECT_EQ(tally.given[0]["kind"], "message");
            EXPECT_EQ(tally.given[0]["name"], "damage_is");
            EXPECT_EQ(tally.given[0]["to"], "target");
            EXPECT_EQ(tally.given[1]["a"], 1);
            EXPECT_TRUE(tally.counted.empty());
            EXPECT_EQ(built, 1);
        } else {
            EXPECT_TRUE(tally.given.empty());
            EXPECT_EQ(tally.counted, (std::vector<std::string>{"message", "custom"}));
            EXPECT_EQ(built, 0);
        }
    }
    // Two entries, one a round: the handler is called whether or not the event's fields are
    // recorded.
    EXPECT_EQ(r->got, (std::vector<std::string>{"float 2.500000", "float 2.500000"}));
}
