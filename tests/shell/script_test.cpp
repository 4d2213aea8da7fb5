// Script actions that wait on what the game shows: "when" an object is shown or
// gone, "after" another action has run, "delay" frames on from there.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/core/world.h"

namespace app {
namespace {

// The frames on which each marked action ran: each destroys a tag no object has,
// which does nothing but say so.
struct Ran : engine::EventSink {
    // Doubles as the loop counter in run(), so an event is stamped with the frame being played.
    long long frame = 0;
    std::map<std::string, std::vector<long long>> at;
    void emit(std::string_view kind, nlohmann::json fields) override {
        // The tag tells the actions apart, which is why each action in a test needs a tag of its
        // own.
        if (kind == "harness" && fields.value("action", "") == "destroy_tag") at[fields.value("tag", "")].push_back(frame);
    }
};

class ScriptWaits : public ::testing::Test {
protected:
    ScriptWaits() { world.set_event_sink(&ran); }
    // The world keeps a pointer to ran, so it is taken back before the members are destroyed.
    ~ScriptWaits() override { world.set_event_sink(nullptr); }

    // Runs `actions` for `frames` frames; the helicopter is there from frame `in` to frame `out`.
    void run(const std::string& actions, long long frames, long long in, long long out) {
        std::string err;
        auto s = Script::parse(R"({"actions": [)" + actions + "]}", 1.f / 60.f, err);
        ASSERT_TRUE(s) << err;
        engine::GameObject* heli = nullptr;
        for (ran.frame = 1; ran.frame <= frames; ++ran.frame) {
            // Frames count from 1, so passing 0 for in and out means the helicopter never comes.
            // It is created and destroyed ahead of the step and the script looks after it: with 10
            // and 17 the script sees it on frames 10 to 16.
            if (ran.frame == in) heli = world.create_object("helicopter");
            if (ran.frame == out) world.destroy(heli);
            world.step(1.f / 60.f);  // a destroyed object goes at the end of a frame
            s->run_due(world, ran.frame);
        }
    }

    Ran ran;
    engine::World world;
};

TEST_F(ScriptWaits, actions_start_on_what_is_shown_and_repeat_only_while_it_holds) {
    // "up" sees the helicopter on 10 and runs on 12. "back" and "strike" then wait for it to go,
    // on 17, and "strike" adds 5 to reach 22. "rifle" keeps its beat from frame 2 and loses 10 and
    // 14, while "plain" starts at 3 + 4 = 7.
    run(R"({"id": "up", "when": {"shown": "helicopter"}, "delay": 2, "destroy_tag": "switch"},
           {"when": {"shown": "helicopter"}, "every": 3, "destroy_tag": "aim"},
           {"frame": 2, "every": 4, "when": {"gone": "helicopter"}, "destroy_tag": "rifle"},
           {"after": "up", "when": {"gone": "helicopter"}, "destroy_tag": "back"},
           {"after": "up", "when": {"gone": "helicopter"}, "delay": 5, "destroy_tag": "strike"},
           {"frame": 25, "when": {"gone": "helicopter"}, "destroy_tag": "late"},
           {"frame": 3, "delay": 4, "every": 10, "destroy_tag": "plain"})",
        30, 10, 17);
    using F = std::vector<long long>;
    EXPECT_EQ(ran.at["switch"], F{12}) << "once, two frames after it came";
    // The outer parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(ran.at["aim"], (F{10, 13, 16})) << "every third frame while it is there";
    EXPECT_EQ(ran.at["rifle"], (F{2, 6, 18, 22, 26, 30})) << "its own beat, skipped while it is there";
    EXPECT_EQ(ran.at["back"], F{17}) << "gone after it was seen, not at the start";
    EXPECT_EQ(ran.at["strike"], F{22});
    EXPECT_EQ(ran.at["late"], F{25}) << "not before its frame";
    EXPECT_EQ(ran.at["plain"], (F{7, 17, 27})) << "a delay counts from a plain frame too";
}

TEST_F(ScriptWaits, an_action_waiting_on_what_never_happens_never_runs) {
    run(R"({"id": "up", "when": {"shown": "helicopter"}, "destroy_tag": "switch"},
           {"after": "up", "destroy_tag": "back"})",
        30, 0, 0);
    // Looking up a tag with [] would add an empty entry, so the whole map is checked instead. The
    // second action has no start of its own and must stay behind the first.
    EXPECT_TRUE(ran.at.empty());
}

TEST(ScriptWaitErrors, a_wait_that_cannot_be_read_is_refused_with_the_action_named) {
    // The second string is a fragment to be found in the error, so a short one will do. Actions
    // are numbered from 0, which makes the second user of an id "action 1".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"when": {"seen": "x"}, "press": "a"})", "\"when\" takes {\"shown\": path} or {\"gone\": path}"},
        {R"({"when": {"shown": "x", "gone": "y"}, "press": "a"})", "\"when\" takes"},
        {R"({"when": {"shown": ""}, "press": "a"})", "\"when\" takes"},
        {R"({"after": "nobody", "press": "a"})", "\"after\" names no other action's \"id\""},
        {R"({"id": "me", "after": "me", "press": "a"})", "\"after\" names no other"},
        {R"({"frame": 1, "id": "a", "press": "a"}, {"frame": 1, "id": "a", "press": "b"})", "action 1: \"id\" \"a\" is taken"},
        {R"({"when": {"gone": "x"}, "delay": -1, "press": "a"})", "\"delay\" must be"},
        {R"({"id": "a", "press": "a"})", "needs \"frame\", \"time\", \"when\" or \"after\""},
    };
    for (auto [actions, message] : cases) {
        // A fresh string per case keeps an earlier message from satisfying a later check.
        std::string err;
        EXPECT_FALSE(Script::parse(std::string(R"({"actions": [)") + actions + "]}", 1.f / 60.f, err)) << actions;
        EXPECT_NE(err.find(message), std::string::npos) << actions << ": " << err;
    }
}

}  // namespace
}  // namespace app
