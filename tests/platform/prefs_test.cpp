/*
 * Checks the preference store, both in memory and on a SQLite file: typed reads, commits by frame,
 * recovery from damaged files and behaviour when the disk refuses a write. Many tests take one
 * path: write through a store, end a frame or flush, destroy the store, then open the file again
 * and read. The destroy step matters, because a store opened on a file that another store still
 * holds works on a copy in memory. Plain SQLite connections beside the store plant damage,
 * refusing triggers and held locks. Log lines count as results too, so where a capture or listener
 * starts decides what a test sees. Tests that replace the global store or the environment put the
 * old state back at their end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/platform/prefs_system.h"
#include "platform_fixtures.h"

using namespace engine;
using platform_test::RecordingSink;
using platform_test::TempDir;

namespace {

enum class Kind { Int, Float, Text };
using Expected = std::variant<int, float, std::string>;

// One read: key, kind read, the fallback given (none: the plain default) and the answer.
struct Read {
    const char* key;
    Kind kind;
    // When set, it must hold the alternative that `kind` names, because check_reads takes it out
    // with std::get, which throws on a mismatch. A Float row therefore needs 1.5f, not 1.
    std::optional<Expected> fallback;
    // Bound to `kind` in the same way as the fallback, so a Float read of a missing key expects
    // 0.f and not 0.
    Expected expected;
};

// Writes what kReads expects, so the two must change together. The integers sit at both ends of
// the int range, and the odd text mixes non-ASCII letters, both quote marks and SQL, which must
// come back as plain data.
void write_sample(PrefStore& s) {
    s.set_int("coins", 999999);
    s.set_int("low", INT_MIN);
    s.set_int("high", INT_MAX);
    s.set_float("sen_value", 0.1f);  // not exact in binary: must come back bit for bit
    s.set_float("neg", -2.5f);
    s.set_string("Music", "yes");
    s.set_string("empty", "");
    s.set_string("odd", "قناص \"quoted\" ' ; DROP TABLE prefs;");
    s.set_int("retyped", 3);
    s.set_string("retyped", "now text");  // a key holds the kind of its last write
}

const Read kReads[] = {
    {"coins", Kind::Int, {}, 999999},
    {"low", Kind::Int, {}, INT_MIN},
    {"high", Kind::Int, {}, INT_MAX},
    {"sen_value", Kind::Float, {}, 0.1f},
    {"neg", Kind::Float, {}, -2.5f},
    {"Music", Kind::Text, {}, std::string("yes")},
    {"empty", Kind::Text, std::string("fb"), std::string("")},
    {"odd", Kind::Text, {}, std::string("قناص \"quoted\" ' ; DROP TABLE prefs;")},
    {"retyped", Kind::Text, {}, std::string("now text")},
    // Another kind reads as the fallback.
    {"retyped", Kind::Int, {}, 0},
    {"coins", Kind::Float, {}, 0.f},
    {"coins", Kind::Text, std::string("fb"), std::string("fb")},
    {"sen_value", Kind::Int, -7, -7},
    {"sen_value", Kind::Text, {}, std::string("")},
    {"Music", Kind::Float, 1.5f, 1.5f},
    {"Music", Kind::Int, {}, 0},
    // A missing key: 0, 0.0 and "" unless the reader gives its own.
    {"missing", Kind::Int, {}, 0},
    {"missing", Kind::Float, {}, 0.f},
    {"missing", Kind::Text, {}, std::string("")},
    {"missing", Kind::Int, 10, 10},
    {"missing", Kind::Float, 0.5f, 0.5f},
    {"missing", Kind::Text, std::string("no"), std::string("no")},
};

// Runs the table against any store that write_sample has filled. It reads through the const
// interface and changes nothing, so the same check serves a memory store, a file store with
// nothing committed and a reopened file.
void check_reads(const PrefStore& s) {
    for (const Read& r : kReads) {
        // Names the failing row, with the kind as its enum number: "coins as kind 1" is the Float
        // read of the integer key coins.
        SCOPED_TRACE(std::string(r.key) + " as kind " + std::to_string(static_cast<int>(r.kind)));
        switch (r.kind) {
            case Kind::Int:
                // Without a fallback in the row the one-argument call is made, so the store's own
                // default is tested rather than a 0 passed in here.
                EXPECT_EQ(r.fallback ? s.get_int(r.key, std::get<int>(*r.fallback)) : s.get_int(r.key),
                          std::get<int>(r.expected));
                break;
            case Kind::Float:
                // Compared with EXPECT_EQ and not a tolerance, since a stored float has to return
                // with the same value, 0.1f included.
                EXPECT_EQ(r.fallback ? s.get_float(r.key, std::get<float>(*r.fallback)) : s.get_float(r.key),
                          std::get<float>(r.expected));
                break;
            case Kind::Text:
                EXPECT_EQ(r.fallback ? s.get_string(r.key, std::get<std::string>(*r.fallback)) : s.get_string(r.key),
                          std::get<std::string>(r.expected));
                break;
        }
    }
    // Presence does not depend on kind: retyped was written as an int and then as text, and is
    // still one present key.
    for (const char* present : {"coins", "sen_value", "Music", "empty", "retyped"}) EXPECT_TRUE(s.has_key(present));
    EXPECT_FALSE(s.has_key("missing"));
}

// How the store under test is obtained: the sample is written, then reads happen.
struct StoreCase {
    const char* name;
    // Returns a store that already holds the sample. A case that needs no file ignores the path.
    std::function<std::unique_ptr<PrefStore>(const std::filesystem::path& file)> written_store;
};

const StoreCase kStores[] = {
    {"memory",
     [](const std::filesystem::path&) {
         auto s = make_memory_pref_store();
         write_sample(*s);
         return s;
     }},
    {"file_before_any_commit",
     [](const std::filesystem::path& file) {
         // Neither flushed nor reopened, so the reads must be answered from what the store holds
         // before any commit was asked for.
         auto s = open_pref_store(file);
         write_sample(*s);
         return s;
     }},
    {"file_reopened_after_flush",
     [](const std::filesystem::path& file) {
         {
             // The inner scope destroys this store before the file is opened again. Were it still
             // alive, the second open would get a copy in memory and the case would not show what
             // reached the disk.
             auto s = open_pref_store(file);
             write_sample(*s);
             s->flush();
         }
         return open_pref_store(file);
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct. It has to stay in the same namespace as StoreCase.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class PrefKinds : public ::testing::TestWithParam<StoreCase> {};

TEST_P(PrefKinds, each_kind_reads_back_and_other_kinds_read_the_fallback) {
    // Declared before the store so that it is destroyed after it: the store closes its file first,
    // then the folder goes.
    TempDir dir;
    auto store = GetParam().written_store(dir / "profile.db");
    check_reads(*store);
}

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PrefKinds, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

// Deletes within a frame and across frames, checked in memory and after a reopen.
namespace {

// Error lines written while `f` runs.
std::vector<std::string> error_lines_of(const std::function<void()>& f) {
    std::vector<std::string> errors;
    // The listener holds a reference to the local `errors`, so it must be removed before this
    // function returns. Lines that are not errors are dropped, which lets a caller demand exactly
    // one error while ordinary lines are also logged.
    int id = add_log_listener([&](std::string_view text, bool is_error) {
        if (is_error) errors.emplace_back(text);
    });
    f();
    remove_log_listener(id);
    return errors;
}

}  // namespace

// Covers several changes to one key between two commits: the last one must win, both in memory at
// once and in the file after a reopen.
TEST(PrefFile, deletes_and_rewrites_within_a_frame_reach_the_file) {
    TempDir dir;
    auto file = dir / "sub" / "folders" / "profile.db";  // missing folders are made
    {
        auto s = open_pref_store(file);
        s->set_int("kept", 1);
        s->set_int("gone", 2);
        s->set_int("back", 3);
        s->flush();
        // These changes are not flushed by the test. The store's destruction at the end of the
        // scope has to write them, or the reopen below would still find gone = 2 and back = 3.
        s->delete_key("gone");
        s->delete_key("back");
        // Returns under another kind after the delete. After the reopen, back must read 4.5 as a
        // float and give the fallback as an int, so no trace of the old 3 may remain.
        s->set_float("back", 4.5f);
        // Created and deleted between two commits, so the file must end up without this key
        // although it never held it before.
        s->set_int("born_and_gone", 5);
        s->delete_key("born_and_gone");
        EXPECT_FALSE(s->has_key("gone"));
        EXPECT_EQ(s->get_int("gone", -1), -1);
        EXPECT_EQ(s->get_float("back"), 4.5f);
        EXPECT_FALSE(s->has_key("born_and_gone"));
    }
    {
        // The file itself is in WAL mode, so a commit appends and a kill cannot tear it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* mode = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
        ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
        sqlite3_finalize(mode);
        sqlite3_close(db);
    }
    auto s = open_pref_store(file);
    EXPECT_EQ(s->get_int("kept"), 1);
    EXPECT_FALSE(s->has_key("gone"));
    EXPECT_FALSE(s->has_key("born_and_gone"));
    EXPECT_EQ(s->get_float("back"), 4.5f);
    EXPECT_EQ(s->get_int("back", -1), -1);

    // A clear followed by a write before the next commit: the order must survive, so that
    // after_clear is kept while kept and back are gone. Clearing last would lose the new key too.
    s->delete_all();
    s->set_string("after_clear", "x");
    EXPECT_FALSE(s->has_key("kept"));
    s->flush();
    s.reset();
    s = open_pref_store(file);
    EXPECT_FALSE(s->has_key("kept"));
    EXPECT_FALSE(s->has_key("back"));
    EXPECT_EQ(s->get_string("after_clear"), "x");
}

// A child process writes two frames and kills itself, then the parent opens what is left. The
// first frame must be whole; the second may be there in full or not at all.
TEST(PrefFile, a_killed_process_keeps_every_frame_but_its_last_and_never_a_torn_one) {
    TempDir dir;
    auto file = dir / "profile.db";
    constexpr int kLastFrameKeys = 3000;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return into GoogleTest, or it would run the remaining tests a second
    // time. SIGKILL also skips destructors, so the store gets no chance to save on its way out.
    if (child == 0) {
        auto s = open_pref_store(file);
        s->set_int("a", 1);
        s->set_string("a_text", "first frame");
        s->end_frame();
        // A big last frame, so the kill is likely to land inside its commit.
        for (int i = 0; i < kLastFrameKeys; ++i) s->set_int("b_" + std::to_string(i), i);
        s->end_frame();
        raise(SIGKILL);
        // Reached only if raise fails. The parent then sees a normal exit, and its WIFSIGNALED
        // check fails the test.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCapture log;
    auto s = open_pref_store(file);
    // A log left behind by a kill is normal for SQLite to recover from, so the profile must not be
    // treated as damaged and moved aside.
    EXPECT_EQ(log.count("damaged"), 0);
    EXPECT_EQ(s->get_int("a"), 1);
    EXPECT_EQ(s->get_string("a_text"), "first frame");
    int present = 0;
    for (int i = 0; i < kLastFrameKeys; ++i) {
        std::string key = "b_" + std::to_string(i);
        if (s->has_key(key)) {
            ++present;
            EXPECT_EQ(s->get_int(key, -1), i);
        }
    }
    // Anything between 0 and 3000, say 1200 keys, would mean that one frame was split over more
    // than one commit or half applied.
    EXPECT_TRUE(present == 0 || present == kLastFrameKeys) << present << " of the last frame's keys survived";
    // The recovered profile must also accept new writes, not just be readable.
    s->set_int("after", 7);
    s->flush();
    s.reset();
    EXPECT_EQ(open_pref_store(file)->get_int("after"), 7);
}

// Damaged files: each is moved aside with one log line and a fresh, writable profile starts.
struct Damage {
    const char* name;
    // Leaves a file at the given path that open_pref_store must refuse to use as it is. It runs
    // before the log capture starts, so lines logged while making the damage are not counted.
    std::function<void(const std::filesystem::path&)> make;
};

// Runs SQL on the file through a connection of its own, beside any store that has it open. It must
// return void, because a failed ASSERT returns from the function it stands in; that ends this
// helper but not the test that called it.
void write_sqlite(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

const Damage kDamage[] = {
    {"garbage_bytes",
     [](const std::filesystem::path& f) {
         std::ofstream out(f, std::ios::binary);
         // A fixed pattern, so every run sees the same file. The first byte is 7, which already
         // differs from the "S" that opens a SQLite header.
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 131 + 7) % 251));
     }},
    {"sqlite_with_a_foreign_table",
     [](const std::filesystem::path& f) {
         write_sqlite(f, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('x', 3);");
     }},
    {"prefs_table_with_other_columns",
     [](const std::filesystem::path& f) { write_sqlite(f, "CREATE TABLE prefs(name TEXT, data BLOB);"); }},
    {"another_programs_database",
     [](const std::filesystem::path& f) { write_sqlite(f, "PRAGMA application_id = 1234;"); }},
    // A profile of ours cut short, as a full disk or a copy broken off leaves it.
    {"truncated_profile",
     [](const std::filesystem::path& f) {
         {
             // The store is destroyed before the file is cut, so that it cannot write to the file
             // again after the cut. The 2000 rows make the file many pages long, and half of it is
             // missing data rather than spare space.
             auto s = open_pref_store(f);
             for (int i = 0; i < 2000; ++i) s->set_string("key_" + std::to_string(i), std::string(40, 'x'));
             s->flush();
         }
         std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
     }},
    {"a_profile_whose_pages_are_overwritten",  // the integrity check answers in many lines
     [](const std::filesystem::path& f) {
         std::string sql = "PRAGMA page_size = 1024; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                           "NOT NULL, value) WITHOUT ROWID; BEGIN;";
         for (int i = 0; i < 2000; ++i) sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 0, 1);";
         write_sqlite(f, (sql + "COMMIT;").c_str());
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         for (int page : {10, 20}) {
             // SQLite numbers pages from 1, so page 10 starts at 9 * 1024 = 9216. Skipping 8 bytes
             // and writing 1016 reaches exactly the end of the page and leaves its neighbours
             // alone.
             io.seekp((page - 1) * 1024 + 8);
             for (int i = 0; i < 1016; ++i) io.put('\xff');
         }
     }},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class PrefDamage : public ::testing::TestWithParam<Damage> {};

// Runs for each kind of damage: the old file must survive byte for byte under a new name, the
// single log line must give both paths, and the profile opened in its place must save.
TEST_P(PrefDamage, file_is_moved_aside_with_one_log_line_and_a_fresh_profile_starts) {
    TempDir dir;
    auto file = dir / "profile.db";
    GetParam().make(file);
    std::string original;
    {
        std::ifstream in(file, std::ios::binary);
        // Read before the store opens the path, since afterwards the file there is a different
        // one.
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    LogCapture log;
    auto s = open_pref_store(file);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];

    std::vector<std::filesystem::path> moved;
    // SQLite's side files may be moved along with the database. Their -wal and -shm names are left
    // out, so that only the database itself is counted.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (std::string name = e.path().filename().string();
            name.rfind("profile.db.damaged-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            moved.push_back(e.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(moved[0].string()), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
    std::ifstream in(moved[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);

    EXPECT_FALSE(s->has_key("scores"));
    s->set_int("total_coins", 10);
    s->flush();
    s.reset();
    // Drops the line about the damage, so the check below shows that opening the replacement is
    // silent.
    log.clear();
    EXPECT_EQ(open_pref_store(file)->get_int("total_coins"), 10);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PrefDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// A profile holding "kept" = 1 on disk, whose file then refuses writes through
// `trigger` (made by another connection), as a full or locked disk would.
std::unique_ptr<PrefStore> store_then_refuse(const std::filesystem::path& file, const char* trigger) {
    // The order matters: opening creates the prefs table that the trigger needs, and kept must be
    // committed before the trigger can refuse it. The store stays open, so its next commits meet
    // the trigger.
    auto s = open_pref_store(file);
    s->set_int("kept", 1);
    s->flush();
    write_sqlite(file, trigger);
    return s;
}

// A commit that fails must lose nothing: its changes wait, later ones join them, and all land once
// the cause is gone. For note that means "second", the newest value, and not the "first" of the
// failed attempt.
TEST(PrefFile, a_refused_commit_is_logged_once_and_lands_with_a_later_frame) {
    TempDir dir;
    auto file = dir / "profile.db";
    // Only one key is refused here; a full or locked disk refuses all.
    auto s = store_then_refuse(file,
                               "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    LogCapture log;
    s->set_int("poison", 1);
    s->set_string("note", "first");
    // A delete waits with the writes. If it were dropped with the failed commit, kept would be
    // back after the reopen.
    s->delete_key("kept");
    s->flush();
    s->set_string("note", "second");
    s->set_int("more", 2);
    s->end_frame();
    s->flush();
    EXPECT_EQ(log.count("could not save"), 1);  // a run of failures is one line
    EXPECT_EQ(s->get_string("note"), "second");  // memory is not held back by the disk
    // Removes the cause from outside. The store is not told; the next flush has to try the waiting
    // changes again together with last.
    write_sqlite(file, "DROP TRIGGER refuse;");
    s->set_int("last", 3);
    s->flush();
    s.reset();
    s = open_pref_store(file);
    EXPECT_EQ(s->get_int("poison"), 1);
    EXPECT_EQ(s->get_string("note"), "second");
    EXPECT_EQ(s->get_int("more"), 2);
    EXPECT_EQ(s->get_int("last"), 3);
    EXPECT_FALSE(s->has_key("kept"));
}

// Keys are counted, not writes. Five frames write level_0 to level_4 once and total_coins five
// times, so ten writes give 5 + 1 = 6 keys.
TEST(PrefFile, what_never_reaches_the_disk_is_counted_at_exit_as_an_error) {
    TempDir dir;
    auto file = dir / "profile.db";
    // As a full disk would: every write refused from here on.
    auto s = store_then_refuse(file, "CREATE TRIGGER full BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    LogCapture log;
    std::vector<std::string> errors;
    int id = add_log_listener([&](std::string_view text, bool is_error) {
        if (is_error) errors.emplace_back(text);
    });
    for (int frame = 0; frame < 5; ++frame) {
        s->set_int("level_" + std::to_string(frame), frame);
        s->set_int("total_coins", 100 + frame);
        s->end_frame();
    }
    // Destroying the store is its last chance to save and the moment the error is written, so the
    // listener must still be registered here. That one error is all it may hear: the line logged
    // during play must not be marked as an error.
    s.reset();
    remove_log_listener(id);
    EXPECT_EQ(log.count("could not save to"), 1) << "a run of failures is one line while playing";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("6 keys could not be saved to '" + file.string() + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("disk full"), std::string::npos) << errors[0];
}

// Rows are planted with SQL because the setters could not store such values. The second column is
// the kind: 0 for int, 1 for float, 2 for text.
TEST(PrefFile, stored_values_of_the_wrong_kind_or_range_read_as_missing_and_are_logged_once) {
    TempDir dir;
    auto file = dir / "profile.db";
    // Creates the file with the store's own table, which the INSERT below needs, and closes it
    // again.
    open_pref_store(file).reset();  // a fresh profile
    write_sqlite(file,
                 "INSERT INTO prefs VALUES('big', 0, 99999999999), ('int_text', 0, 'abc'), ('int_blob', 0, x'0102'),"
                 "('int_null', 0, NULL), ('int_real', 0, 2.5), ('huge', 1, 1e300), ('float_text', 1, 'x'),"
                 "('text_int', 2, 5), ('text_null', 2, NULL), ('text_blob', 2, x'41'),"
                 "('good_int', 0, 7), ('good_float', 1, 0.5), ('whole_float', 1, 3), ('good_text', 2, 'yes');");
    LogCapture log;
    auto s = open_pref_store(file);
    for (const char* key : {"big", "int_text", "int_blob", "int_null", "int_real"}) {
        EXPECT_EQ(s->get_int(key, -1), -1) << key;
        // A second look at the same bad row. It must agree with the read above and must not log
        // again, as the counts below demand.
        EXPECT_FALSE(s->has_key(key)) << key;
    }
    for (const char* key : {"huge", "float_text"}) EXPECT_EQ(s->get_float(key, -1.f), -1.f) << key;
    for (const char* key : {"text_int", "text_null", "text_blob"}) EXPECT_EQ(s->get_string(key, "fb"), "fb") << key;
    for (const char* key : {"big", "int_text", "int_blob", "int_null", "int_real", "huge", "float_text", "text_int",
                            "text_null", "text_blob"})
        EXPECT_EQ(log.count("key '" + std::string(key) + "'"), 1) << key;
    // Five bad ints, two bad floats and three bad texts make ten lines, so none of the good rows
    // may log anything. whole_float is among the good ones: an integer 3 under the float kind
    // reads as 3.0.
    EXPECT_EQ(log.lines().size(), 10u);
    EXPECT_EQ(s->get_int("good_int"), 7);
    EXPECT_EQ(s->get_float("good_float"), 0.5f);
    EXPECT_EQ(s->get_float("whole_float"), 3.f);
    EXPECT_EQ(s->get_string("good_text"), "yes");
    // A fresh write replaces the bad row.
    s->set_int("big", 12);
    s->flush();
    s.reset();
    EXPECT_EQ(open_pref_store(file)->get_int("big"), 12);
}

// Another connection holds SQLite's single write lock while thirty frames pass. The frames must go
// on with their values readable, and nothing may be lost once the lock is released.
TEST(PrefFile, a_frame_never_waits_while_another_copy_holds_the_write_lock) {
    TempDir dir;
    auto file = dir / "profile.db";
    auto s = open_pref_store(file);
    s->set_int("before", 1);
    s->flush();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    // The writer waits for the lock for seconds before it gives up; frames go on
    // meanwhile. Were a frame to wait for it, the refused commit would be logged here.
    for (int frame = 0; frame < 30; ++frame) {
        s->set_int("frame", frame);
        s->set_int(std::string("k").append(std::to_string(frame % 3)), frame);  // not "k" + ...: GCC 12 -O3 -Wrestrict
        s->end_frame();
        EXPECT_EQ(s->get_int("frame"), frame);
    }
    EXPECT_EQ(log.count("could not save"), 0) << "a frame waited for the disk";
    // Releases the lock, so the flush below can commit all that piled up.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    s->flush();
    s.reset();
    s = open_pref_store(file);
    EXPECT_EQ(s->get_int("frame"), 29);
    // Three keys take turns by frame % 3, so each must end at its last frame: k0 at 27 and k2 at
    // 29.
    EXPECT_EQ(s->get_int("k0"), 27);
    EXPECT_EQ(s->get_int("k2"), 29);
    EXPECT_EQ(s->get_int("before"), 1);
}

// Three threads open, write and flush the same new profile with no order between them. A store
// that fell back to memory would lose its key, so the reopen must find copy0 = 1, copy1 = 2 and
// copy2 = 3.
TEST(PrefFile, copies_starting_together_on_a_new_profile_all_keep_it_on_disk) {
    TempDir dir;
    for (int round = 0; round < 12; ++round) {
        // A new file each round, because the race to create the profile can happen only once per
        // file. Twelve rounds give it more chances to show.
        auto file = dir / ("race" + std::to_string(round) + ".db");
        std::vector<std::thread> copies;
        for (int c = 0; c < 3; ++c)
            copies.emplace_back([file, c] {
                auto s = open_pref_store(file);
                s->set_int("copy" + std::to_string(c), c + 1);
                s->flush();
            });
        // All copies have closed their stores after this, so the check below opens the file alone.
        for (auto& t : copies) t.join();
        auto s = open_pref_store(file);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s->get_int("copy" + std::to_string(c)), c + 1) << "round " << round << ": copy " << c
                                                                     << " kept its profile in memory only";
    }
}

TEST(PrefFile, a_second_copy_on_the_same_profile_plays_on_a_copy_in_memory_and_loses_no_purchase_of_the_first) {
    TempDir dir;
    auto file = dir / "profile.db";
    auto first = open_pref_store(file);
    first->set_int("total_coins", 777);
    first->flush();
    std::unique_ptr<PrefStore> second;
    // The open itself is wrapped, since the error is written while the store is being opened and
    // not at the first write.
    auto errors = error_lines_of([&] { second = open_pref_store(file); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("another copy of the game is using '" + file.string() + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("will not be saved"), std::string::npos) << errors[0];
    // The reason is set on the store that will not save and empty on the one that owns the file,
    // so a caller can tell them apart without reading the log.
    EXPECT_FALSE(second->unsaved_reason().empty());
    EXPECT_TRUE(first->unsaved_reason().empty());
    EXPECT_EQ(second->get_int("total_coins"), 777) << "the second copy starts from the profile";
    // Each copy buys coins on what it loaded and writes the whole value back.
    for (int i = 0; i < 20; ++i) {
        first->set_int("total_coins", first->get_int("total_coins") + 500);
        first->end_frame();
        second->set_int("total_coins", second->get_int("total_coins") + 500);
        second->end_frame();
    }
    // Both are closed before the check. The file must then hold the first copy's 777 + 20 * 500 =
    // 10777.
    second.reset();
    first.reset();
    EXPECT_EQ(open_pref_store(file)->get_int("total_coins"), 777 + 20 * 500) << "a purchase of the first copy was lost";
    // With both stores gone the profile is free again, so this open must own it and write no
    // error.
    auto again = error_lines_of([&] { open_pref_store(file)->set_int("k", 1); });
    EXPECT_TRUE(again.empty()) << "the lock goes with its copy";
}

TEST(PrefFile, a_profile_that_cannot_be_used_is_an_error_line_and_the_run_says_it_will_not_save) {
    TempDir dir;
    // A plain file used as the parent folder of the first case, so creating the profile's folder
    // has to fail.
    std::ofstream(dir / "plain_file") << "x";
    std::filesystem::create_directories(dir / "a_folder.db");
    // Left with zero bytes, so any write through the link to it would show in the size check at
    // the end.
    std::ofstream(dir / "elsewhere.db") << "";
    std::filesystem::create_symlink(dir / "elsewhere.db", dir / "link.db");
    std::filesystem::create_symlink(dir / "outside" / "target.db", dir / "dangling.db");
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* says;
    };
    const Case cases[] = {
        {"a file where a folder should be", dir / "plain_file" / "profile.db", "cannot create its folder"},
        {"a folder at the path", dir / "a_folder.db", "it is a folder"},
        {"a link to a profile", dir / "link.db", "symbolic link"},
        {"a dangling link", dir / "dangling.db", "symbolic link"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PrefStore> s;
        auto errors = error_lines_of([&] { s = open_pref_store(c.path); });
        // Even for an unusable path a store is returned, never null, so the game can run without a
        // special case.
        ASSERT_TRUE(s);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cannot use '" + c.path.string() + "'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("memory only"), std::string::npos) << errors[0];
        EXPECT_NE(s->unsaved_reason().find(c.says), std::string::npos) << s->unsaved_reason();
        s->set_int("k", 2);
        EXPECT_EQ(s->get_int("k"), 2);
        // Flushing a store that has no file must simply return. The checks after the loop show
        // that it wrote to neither link's target.
        s->flush();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "outside")) << "a dangling link made its target";
    EXPECT_EQ(std::filesystem::file_size(dir / "elsewhere.db"), 0u) << "a link was followed";
}

// One page of a real table is ruined, then the store must rebuild the profile from the rows that
// SQLite can still read, and state their number in its one log line.
TEST(PrefFile, a_profile_that_fails_the_integrity_check_carries_every_row_that_still_reads) {
    TempDir dir;
    auto file = dir / "profile.db";
    // The page size has to be set before the first table is created. Small pages spread the rows
    // widely, so one ruined page costs few of them.
    std::string sql = "PRAGMA page_size = 1024; PRAGMA application_id = 1447971664; CREATE TABLE prefs(key TEXT "
                      "PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID; BEGIN;"
                      "INSERT INTO prefs VALUES('level', 0, 17); INSERT INTO prefs VALUES('total_coins', 0, 48010);"
                      "INSERT INTO prefs VALUES('volume', 1, 0.5); INSERT INTO prefs VALUES('name', 2, 'Ana');";
    for (int i = 0; i < 2000; ++i) sql += "INSERT INTO prefs VALUES('key" + std::to_string(i) + "', 0, " + std::to_string(i) + ");";
    write_sqlite(file, (sql + "COMMIT;").c_str());
    {
        std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
        // Page 20 starts at 19 * 1024 = 19456. Its first 8 bytes are kept, and the rest of the
        // page is overwritten.
        io.seekp((20 - 1) * 1024 + 8);
        for (int i = 0; i < 1016; ++i) io.put('\xff');
    }
    LogCapture log;
    auto s = open_pref_store(file);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("integrity check"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(s->get_int("level"), 17);
    EXPECT_EQ(s->get_int("total_coins"), 48010);
    EXPECT_FLOAT_EQ(s->get_float("volume"), 0.5f);
    EXPECT_EQ(s->get_string("name"), "Ana");
    // Starts at 4 for level, total_coins, volume and name, which were checked just above. Of 2004
    // rows in all, the count must stay below 2004, or the damage hit nothing.
    int kept = 4;
    for (int i = 0; i < 2000; ++i) {
        const std::string key = "key" + std::to_string(i);
        // A lost row is allowed, but one that is present must hold its own number: a carried row
        // with a wrong value would be worse than a missing one.
        if (!s->has_key(key)) continue;
        EXPECT_EQ(s->get_int(key, -1), i) << key;
        ++kept;
    }
    EXPECT_GT(kept, 1800) << "one damaged page of some 40 lost most rows";
    EXPECT_LT(kept, 2004) << "the damage reached no row: the test shows nothing";
    EXPECT_NE(log.lines()[0].find("with the " + std::to_string(kept) + " of its rows that still read"), std::string::npos)
        << log.lines()[0];
    s.reset();
    EXPECT_EQ(open_pref_store(file)->get_int("total_coins"), 48010) << "the carried rows are on disk";
}

TEST(PrefEvents, every_write_and_delete_is_an_event_when_a_world_listens) {
    auto s = make_memory_pref_store();
    s->set_int("before_any_world", 1);  // no world: nothing to tell, nothing breaks
    World world;
    s->set_int("no_sink_yet", 1);
    RecordingSink sink;
    world.set_event_sink(&sink);
    s->set_int("total_coins", 30);
    s->set_float("sen_value", 0.5f);
    s->set_string("Music", "no");
    s->delete_key("total_coins");
    s->delete_key("never_there");
    s->delete_all();
    // json::array makes the outer list an array, while each inner list of pairs becomes an object.
    // A delete is expected as a null value. The float is 0.5 because that is exact in both float
    // and double.
    const nlohmann::json expected = nlohmann::json::array({
        {{"key", "total_coins"}, {"value", 30}},
        {{"key", "sen_value"}, {"value", 0.5}},
        {{"key", "Music"}, {"value", "no"}},
        {{"key", "total_coins"}, {"value", nullptr}},
    });
    auto got = sink.of_kind("pref");
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(nlohmann::json(std::vector(got.begin(), got.begin() + 4)), expected);
    // delete_all names each key it removes; the order of a hash table is not promised.
    std::set<std::string> cleared;
    // Everything after the first four events must come from delete_all. The delete of never_there
    // falls before it, so an event for that missing key would show up here and break the set
    // comparison.
    for (std::size_t i = 4; i < got.size(); ++i) {
        EXPECT_TRUE(got[i]["value"].is_null());
        cleared.insert(got[i]["key"]);
    }
    EXPECT_EQ(cleared, (std::set<std::string>{"before_any_world", "no_sink_yet", "sen_value", "Music"}));
    // The sink is declared after the world and so destroyed before it. Detaching it keeps the
    // world from holding a pointer to a dead object.
    world.set_event_sink(nullptr);
}

TEST(PrefFrames, the_frame_system_commits_so_a_second_reader_sees_the_previous_frame) {
    TempDir dir;
    auto file = dir / "profile.db";
    PrefsFrameSystem system;
    World world;
    world.add_system(&system);
    // Keeps the store that was in use, so that it can be put back at the end and later tests do
    // not write into this folder.
    auto previous = set_prefs(open_pref_store(file));
    prefs().set_int("level_start_count", 4);
    world.step(1.f / 60);
    // Belongs to the second frame, whose commit may still be under way when the file is read. For
    // that reason only the key of the first frame is checked.
    prefs().set_int("tut", 3);
    world.step(1.f / 60);
    // The first frame is on disk once the second has ended; nothing was flushed.
    EXPECT_EQ(open_pref_store(file)->get_int("level_start_count"), 4);
    world.remove_system(&system);
    // The returned file store is dropped at once and closes here, while its folder still exists.
    set_prefs(std::move(previous));
}

// set_prefs takes ownership of the new store and hands back the old one alive. This shows in
// `first`, which still answers k = 1 after it was replaced.
TEST(PrefGlobal, the_default_store_is_in_memory_and_set_prefs_swaps_it) {
    auto original = set_prefs(nullptr);
    prefs().set_int("k", 1);  // a fresh memory store appears on first use
    EXPECT_EQ(prefs().get_int("k"), 1);
    auto replacement = make_memory_pref_store();
    // Taken before the move, because `replacement` is empty afterwards and could not be compared
    // with prefs().
    PrefStore* raw = replacement.get();
    auto first = set_prefs(std::move(replacement));
    EXPECT_EQ(&prefs(), raw);
    EXPECT_FALSE(prefs().has_key("k"));
    EXPECT_EQ(first->get_int("k"), 1);
    set_prefs(std::move(original));
}

TEST(PrefPath, default_profile_path_follows_the_data_folder_rules) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/x", "/home/u", "/data/x/varnok/profile.db"},
        {nullptr, "/home/u", "/home/u/.local/share/varnok/profile.db"},
        {"", "/home/u", "/home/u/.local/share/varnok/profile.db"},
    };
    // Copies the text, since the pointer from getenv may stop being valid once the variable is set
    // again. An unset variable is kept apart as nullopt, so that it can be unset again.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) setenv(name, v->c_str(), 1);
        else unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        setenv("HOME", c.home, 1);
        // EXPECT and not ASSERT: an early return here would skip the two restore calls and leave
        // the changed environment to later tests.
        EXPECT_EQ(default_profile_path(), std::filesystem::path(c.expected));
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace

// The scenario runs in a child process, where a failed EXPECT would not reach this one. It
// therefore returns a line of text, and the parent compares that.
TEST(PrefFullDisk, purchases_on_a_small_disk_all_land_as_the_log_is_checkpointed) {
    // 96 purchases, each saved as it is made, on a 200 KB filesystem: the log of
    // commits alone outgrows it long before the default checkpoint.
    auto report = platform_test::in_small_filesystem("200k", [](const std::filesystem::path& dir) {
        auto file = dir / "profile.db";
        auto errors = error_lines_of([&] {
            auto s = open_pref_store(file);
            s->set_int("total_coins", 777);
            for (int i = 0; i < 96; ++i) {
                s->set_int("total_coins", s->get_int("total_coins") + 500);
                s->set_int("purchases", i + 1);
                s->flush();
            }
        });
        // The first store was destroyed inside the lambda, so these values come from the file.
        // They must be 777 + 96 * 500 = 48777 coins and 96 purchases.
        auto s = open_pref_store(file);
        return std::to_string(s->get_int("total_coins")) + " coins, " + std::to_string(s->get_int("purchases")) +
               " purchases, " + std::to_string(errors.size()) + " error lines" + (errors.empty() ? "" : ": " + errors[0]);
    });
    if (!report) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(*report, "48777 coins, 96 purchases, 0 error lines");
}

// The disk is filled while the store is open, so five frames of changes pile up. The flush must
// report them in one error, and after room is made the next flush must save them all.
TEST(PrefFullDisk, a_full_disk_is_an_error_line_when_saved_and_the_waiting_changes_land_once_there_is_room) {
    auto report = platform_test::in_small_filesystem("200k", [](const std::filesystem::path& dir) {
        auto file = dir / "profile.db";
        std::string out;
        {
            auto s = open_pref_store(file);
            s->set_int("total_coins", 10);
            s->flush();
            // Every byte left taken by another file.
            {
                std::ofstream filler(dir / "filler", std::ios::binary);
                std::string block(4096, 'f');
                // Writes blocks until the stream fails, which is when the filesystem has no room
                // left. The scope then closes the file.
                while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
                }
            }
            auto errors = error_lines_of([&] {
                for (int i = 1; i <= 5; ++i) {
                    s->set_int("total_coins", 10 + 100 * i);
                    // Five notes of 3000 bytes need new space in the database, so the commits
                    // cannot fit into room the profile already has.
                    s->set_string("note_" + std::to_string(i), std::string(3000, 'n'));
                    s->end_frame();
                }
                s->flush();
            });
            out += std::to_string(errors.size()) + " error lines at the save";
            for (auto& e : errors) out += "; " + e;
            // Deleting the filler frees the space. The store learns of it only by trying again at
            // the flush below.
            std::filesystem::remove(dir / "filler");
            errors = error_lines_of([&] {
                s->set_int("after", 1);
                s->flush();
            });
            out += " | " + std::to_string(errors.size()) + " once there is room";
        }
        auto s = open_pref_store(file);
        out += " | " + std::to_string(s->get_int("total_coins")) + " coins, note_5 " +
               std::to_string(s->get_string("note_5").size()) + ", after " + std::to_string(s->get_int("after"));
        return out;
    });
    if (!report) GTEST_SKIP() << "no tmpfs can be mounted here";
    // total_coins and note_1 to note_5 make 6 keys. The "10 writes waiting" checked next counts
    // every write instead, two in each of five frames.
    EXPECT_NE(report->find("1 error lines at the save; prefs: 6 keys could not be saved to '"), std::string::npos)
        << *report;
    EXPECT_NE(report->find("(10 writes waiting)"), std::string::npos) << *report;
    // total_coins ends at 10 + 100 * 5 = 510, the value of the last frame, and note_5 keeps its
    // full 3000 bytes. The 0 means that the successful save wrote no error.
    EXPECT_NE(report->find(" | 0 once there is room | 510 coins, note_5 3000, after 1"), std::string::npos) << *report;
}
