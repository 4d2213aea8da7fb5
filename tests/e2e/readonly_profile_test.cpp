// A profile the game may read but not write. Root writes through any file mode,
// so as root the game runs as the unprivileged user "nobody"; otherwise the file
// modes alone make the profile read-only.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_varnok.h"

namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The profile writes of a run, in order.
std::vector<std::string> pref_writes(const e2e::Result& r) {
    std::vector<std::string> out;
    for (auto& e : r.events)
        if (e.value("kind", "") == "pref") out.push_back(e.dump());
    return out;
}

std::vector<std::string> log_lines_with(const e2e::Result& r, const std::string& part) {
    std::vector<std::string> out;
    for (auto& e : r.events)
        if (e.value("kind", "") == "log" && e.value("text", "").find(part) != std::string::npos)
            out.push_back(e.value("text", ""));
    return out;
}

std::vector<std::string> log_errors(const e2e::Result& r) {
    std::vector<std::string> out;
    for (auto& e : r.events)
        if (e.value("kind", "") == "log" && e.value("error", false)) out.push_back(e.value("text", ""));
    return out;
}

// How the test makes a file or folder writable or not for the user the game runs as.
struct Writer {
    std::string prefix;  // put before the binary
    uid_t uid = 0;
    gid_t gid = 0;
    bool as_root = false;

    void set(const fs::path& p, bool writable, bool folder) const {
        if (as_root) {
            // Owned by nobody: writable; owned by root with the usual modes: not.
            ASSERT_EQ(::chown(p.c_str(), writable ? uid : 0, writable ? gid : 0), 0) << p;
            ASSERT_EQ(::chmod(p.c_str(), folder ? 0755 : 0644), 0) << p;
        } else {
            ASSERT_EQ(::chmod(p.c_str(), folder ? (writable ? 0755 : 0555) : (writable ? 0644 : 0444)), 0) << p;
        }
    }
};

}  // namespace

TEST(ReadOnlyProfile, is_refused_with_one_line_and_the_game_plays_on_a_fresh_profile) {
    Writer writer;
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) GTEST_SKIP() << "running as root and there is no user 'nobody' to drop to";
        if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root and setpriv is missing to drop to 'nobody'";
        writer.as_root = true;
        writer.uid = nobody->pw_uid;
        writer.gid = nobody->pw_gid;
        writer.prefix = "/usr/bin/setpriv --reuid=" + std::to_string(writer.uid) +
                        " --regid=" + std::to_string(writer.gid) + " --clear-groups ";
        int reach = std::system((writer.prefix + "test -x " VARNOK_BINARY " -a -r " VARNOK_CONTENT_DIR "/settings.json")
                                    .c_str());
        if (reach != 0) GTEST_SKIP() << "user 'nobody' cannot reach the binary or the content under " VARNOK_CONTENT_DIR;
    }
    const std::string args = "--headless --frames 30 --seed 4";  // the boot scene writes first-run values

    // What a run on a new profile writes: the run below must write the same.
    auto root = e2e::scratch("readonly");
    fs::remove_all(root);
    fs::create_directories(root);
    auto fresh_events = root / "fresh.jsonl";
    auto fresh = e2e::run(args + " --profile " + (root / "fresh.db").string() + " --events " + fresh_events.string(),
                          fresh_events.string());
    ASSERT_EQ(fresh.exit_code, 0) << fresh.output;
    ASSERT_FALSE(pref_writes(fresh).empty());

    struct Case {
        const char* what;
        bool file_writable;
        bool folder_writable;
    };
    const Case cases[] = {
        {"read-only file in a writable folder", false, true},
        {"writable file in a read-only folder", true, false},
        {"read-only file in a read-only folder", false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto folder = root / ("case" + std::to_string(n));
        auto log_folder = root / ("log" + std::to_string(n++));
        fs::create_directories(folder);
        fs::create_directories(log_folder);
        auto profile = folder / "p.db";
        // A played profile (values unlike a new one's), written while still writable.
        auto made = e2e::run(args + " --profile " + profile.string());
        ASSERT_EQ(made.exit_code, 0) << made.output;
        ASSERT_TRUE(fs::exists(profile));
        ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1) << "a closed profile is one file";
        const std::string before = bytes_of(profile);

        writer.set(log_folder, true, true);
        writer.set(profile, c.file_writable, false);
        writer.set(folder, c.folder_writable, true);
        auto events = log_folder / "events.jsonl";
        auto r = e2e::run(writer.prefix + VARNOK_BINARY " " + args + " --profile " + profile.string() + " --events " +
                              events.string(),
                          events.string(), /*whole_command=*/true);
        writer.set(folder, true, true);  // so scratch can be cleared by anyone

        EXPECT_EQ(r.exit_code, 1) << "the run's progress was not saved\n" << r.output;
        ASSERT_FALSE(r.events.empty()) << r.output;
        auto refused = log_lines_with(r, "prefs:");
        ASSERT_EQ(refused.size(), 1u) << "one line about the profile:\n" << r.output;
        EXPECT_NE(refused[0].find("cannot use '" + profile.string() + "'"), std::string::npos) << refused[0];
        EXPECT_NE(refused[0].find("keeping the profile in memory only"), std::string::npos) << refused[0];
        EXPECT_NE(refused[0].find("will not be saved"), std::string::npos) << refused[0];
        // Not saving is a fault: the summary counts it.
        EXPECT_EQ(log_errors(r), refused) << r.output;
        EXPECT_NE(r.output.find(", 1 error lines"), std::string::npos) << r.output;
        EXPECT_EQ(pref_writes(r), pref_writes(fresh)) << "the run starts from a new profile, not the file's values";
        EXPECT_EQ(bytes_of(profile), before) << "the read-only profile was changed";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1)
            << "files were left beside the read-only profile";
    }
    fs::remove_all(root);
}
