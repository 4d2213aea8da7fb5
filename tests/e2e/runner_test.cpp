/*
 * Drives the game through its command line and checks what comes back: the exit code, the captured
 * output and, where the run's events path is also given as the second argument of run, the parsed
 * event records. Scripts, profiles and logs sit at paths from scratch, and a test writes its input
 * files before the run that names them. The cases range from refused arguments and files, through
 * an unwritable log and a damaged profile, to repeatability for a seed and the timing report.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/shared/level_count.h"
#include "run_varnok.h"

using e2e::run;
using e2e::scratch;

TEST(Runner, bad_input_gives_one_line_and_a_nonzero_exit) {
    // Each script is written through a temporary stream, which closes at the end of its statement,
    // so the file is complete on disk before a run reads it.
    auto bad_script = scratch("bad_script.json");
    std::ofstream(bad_script) << R"({"actions": [{"frame": 3, "press": 5}]})";
    auto far_script = scratch("far_script.json");
    // Valid JSON with a path of the right type, so only the size of the time can be refused: at 60
    // frames a second 1e18 seconds is 6e19 frames, more than a signed 64-bit count holds (about
    // 9.2e18).
    std::ofstream(far_script) << R"({"actions": [{"time": 1e18, "press": "StartCanvas/StartPanel/StartButton"}]})";
    auto fast_script = scratch("fast_script.json");
    // 1e300 is finite as a double but far above a float's largest value, about 3.4e38.
    std::ofstream(fast_script) << R"({"actions": [{"frame": 2, "time_scale": 1e300}]})";
    auto broken_json = scratch("broken.json");
    std::ofstream(broken_json) << R"({"actions": [)";
    struct Case {
        std::string args;
        std::string expect;
    };
    // The levels shipped, and the first number past them.
    const std::string last = std::to_string(game::shipped_levels), past = std::to_string(game::shipped_levels + 1);
    // The expected text is matched as a substring, so a row may hold just the part that identifies
    // the error. The level rows sit on the edges of the range: 0 and one past the last are
    // refused, and 5-3 has both ends positive but in the wrong order.
    const Case cases[] = {
        {"--headless --frames ten", "--frames takes a whole number"},
        {"--headless --bogus", "unknown argument '--bogus'"},
        {"--headless --level", "--level needs a value"},
        {"--headless --scene no_such_scene --frames 1", "scene 'no_such_scene' not found"},
        {"--headless --scene 1 --frames 1 --script " + bad_script.string(), "\"press\" takes an object path"},
        {"--headless --scene 1 --frames 1 --script " + broken_json.string(), "expected {\"actions\": [...]}"},
        {"--headless --scene 1 --frames 1 --script /nonexistent/script.json", "cannot read"},
        {"--headless --frames 1 --seconds 1", "not both"},
        {"--headless --autoplay --levels 5-3", "--levels takes A-B with 1 <= A <= B <= " + last + ", not '5-3'"},
        {"--headless --autoplay --levels 0-2", "--levels takes A-B"},
        {"--headless --autoplay --levels 2", "--levels takes A-B"},
        {"--headless --autoplay --levels 1-x", "--levels takes A-B"},
        {"--headless --levels 1-2", "--levels is for the autoplay bot"},
        {"--headless --autoplay --level 2 --levels 1-2", "--level or --levels, not both"},
        {"--headless --scene ../../../../elsewhere/x --frames 1", "stays inside the content folder"},
        {"--headless --scene /etc/passwd --frames 1", "stays inside the content folder"},
        {"--headless --seconds inf", "--seconds takes a number of seconds"},
        {"--headless --seconds nan", "--seconds takes a number of seconds"},
        {"--headless --seconds 1e300", "frames"},
        {"--headless --frame-time 1e-300 --seconds 1", "--frame-time takes seconds per frame"},
        {"--headless --scene 1 --frames 1 --script " + far_script.string(), "\"time\" must be"},
        {"--headless --scene 1 --frames 1 --script " + fast_script.string(), "\"time_scale\" takes a finite number"},
        {"--headless --level 0", "--level takes a level from 1 to " + last + ", not '0'"},
        {"--headless --level " + past, "--level takes a level from 1 to " + last + ", not '" + past + "'"},
        {"--headless --autoplay --levels " + past + "-" + past,
         "--levels takes A-B with 1 <= A <= B <= " + last + ", not '" + past + "-" + past + "'"},
        {"--headless --autoplay --levels 1-" + past, "--levels takes A-B with 1 <= A <= B <= " + last},
        {"--headless --frames 1 --set purchase_outcom=fail", "--set purchase_outcom: no such setting"},
        {"--headless --frames 1 --set safe_area=132,0", "safe_area '132,0' is not left,top,right,bottom in pixels"},
        {"--headless --frames 1 --set safe_area=0,0,-8,0", "safe_area '0,0,-8,0' is not"},
        {"--headless --frames 1 --set safe_area=1,2,3,4,5", "safe_area '1,2,3,4,5' is not"},
        {"--headless --frames 1 --set safe_area=a,0,0,0", "safe_area 'a,0,0,0' is not"},
    };
    for (const auto& c : cases) {
        // The profile option goes last on each command line, so the row ending in --level is
        // followed by --profile, and its message requires that the next option is not taken as the
        // missing value.
        auto r = run(c.args + " --profile " + scratch("p.db").string());
        EXPECT_EQ(r.exit_code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << c.args << "\n" << r.output;
        // Exactly one newline: a usage text or a second error after the message would raise the
        // count, and a message without a line end would give 0.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line: " << r.output;
    }
}

TEST(Runner, an_event_log_that_cannot_be_written_is_an_error_and_fails_the_run) {
    // On Linux this device opens normally and fails each write with "No space left on device", so
    // the run meets the error while writing, not while opening.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    auto r = run("--headless --scene 1 --frames 5 --events /dev/full --profile " + scratch("full.db").string());
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_NE(r.output.find("cannot write the event log '/dev/full': No space left on device"), std::string::npos)
        << r.output;
    // The leading comma and space pin the number: ", 11 error lines" would not match.
    EXPECT_NE(r.output.find(", 1 error lines"), std::string::npos) << r.output;
}

TEST(Runner, events_are_json_lines_with_frame_time_and_kind) {
    auto events = scratch("events.jsonl");
    auto r = run("--headless --scene 1 --level 2 --frames 30 --seed 3 --profile " + scratch("e.db").string() +
                     " --events " + events.string(),
                 events.string());
    // The checks that stop the test come first because front() on an empty list is undefined and
    // value() throws on a record that is not an object.
    ASSERT_EQ(r.exit_code, 0) << r.output;
    ASSERT_FALSE(r.events.empty());
    for (auto& e : r.events) {
        ASSERT_TRUE(e.is_object());
        EXPECT_TRUE(e.contains("frame") && e.contains("time") && e.contains("kind")) << e.dump();
    }
    // The log opens with the scene load, and its name is the text given to --scene. A missing key
    // yields the empty default and fails the comparison instead of throwing.
    EXPECT_EQ(r.events.front().value("kind", ""), "scene");
    EXPECT_EQ(r.events.front().value("name", ""), "1");
    EXPECT_GT(e2e::count(r, "spawn"), 0);
    EXPECT_GT(e2e::count(r, "pref"), 0);
}

TEST(Runner, a_damaged_profile_is_moved_aside_and_the_run_goes_on) {
    auto profile = e2e::scratch("damaged.db");
    // Plain bytes put where the profile is expected, so the run finds an existing file it cannot
    // use, not an absent one.
    std::ofstream(profile, std::ios::binary) << "this is not a profile, just bytes \x01\x02\x03";
    auto events = e2e::scratch("damaged.jsonl");
    auto r = run("--headless --scene 1 --level 3 --frames 10 --profile " + profile.string() + " --events " +
                     events.string(),
                 events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    bool moved = false;
    for (auto& e : r.events)
        if (e.value("kind", "") == "log" && e.value("text", "").find("damaged") != std::string::npos) moved = true;
    EXPECT_TRUE(moved) << "no log line about the damaged profile";
    bool aside = false;
    // The moved file stays in the same folder with a suffix added to its name. rfind from position
    // 0 matches only at the start, so whatever follows "damaged-" does not matter.
    for (auto& f : std::filesystem::directory_iterator(profile.parent_path()))
        if (f.path().filename().string().rfind("damaged.db.damaged-", 0) == 0) aside = true;
    EXPECT_TRUE(aside);
    EXPECT_GT(e2e::count(r, "pref"), 0) << "the fresh profile takes writes";
}

TEST(Runner, a_run_repeats_exactly_for_a_seed) {
    auto script = e2e::scratch("repeat.json");
    // The repeating actions have different periods, 5 from frame 10 and 7 from frame 12, so they
    // mostly fall on different frames and first coincide on frame 40.
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 10, "every": 5, "destroy_tag": "enemy_soldier"},
        {"frame": 12, "every": 7, "destroy_tag": "Enemy"}]})";
    std::vector<std::string> runs[2];
    for (int i = 0; i < 2; ++i) {
        // Each run has its own log and profile, so the second does not start from what the first
        // saved.
        auto events = e2e::scratch("repeat" + std::to_string(i) + ".jsonl");
        auto profile = e2e::scratch("repeat" + std::to_string(i) + ".db");
        auto r = run("--headless --scene 1 --level 17 --frames 400 --seed 21 --profile " + profile.string() +
                         " --events " + events.string() + " --script " + script.string(),
                     events.string());
        ASSERT_EQ(r.exit_code, 0) << r.output;
        for (auto& e : r.events) {
            // Bake times are wall-clock measurements; everything else must match.
            if (e.value("kind", "") == "log" && e.value("text", "").find(" ms") != std::string::npos) continue;
            runs[i].push_back(e.dump());
        }
    }
    // Two empty logs would also compare equal, so a minimum size is required before the match
    // means anything.
    EXPECT_GT(runs[0].size(), 50u);
    EXPECT_EQ(runs[0], runs[1]);
}

namespace {

// --step-times: the frames' own CPU times, the world step apart from what runs before it.
TEST(Runner, step_times_report_the_world_step_and_what_runs_before_it) {
    auto r = run("--headless --scene 1 --level 2 --frames 40 --seed 3 --step-times --profile " + scratch("st.db").string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The count is one less than --frames, so changing 40 means changing 39 in both strings. The
    // match stops at "p50 " because the times differ from run to run.
    for (const char* line : {"varnok: world step over 39 frames: p50 ", "varnok: before the step (script, bot) over 39 frames: p50 "})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_NE(r.output.find(" us, p99 "), std::string::npos) << r.output;
    auto plain = run("--headless --scene 1 --level 2 --frames 40 --seed 3 --profile " + scratch("st2.db").string());
    EXPECT_EQ(plain.output.find("world step over"), std::string::npos) << "only when asked: " << plain.output;
}

}  // namespace
