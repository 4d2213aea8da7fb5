// The profile on disk: an SQLite file in WAL mode, one row per key with its
// kind. The game thread only touches the in-memory table; a writer thread
// commits each frame's batch as one transaction.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/pref_table.h"
#include "engine/platform/prefs.h"

namespace engine {
namespace {

using detail::PrefBatch;

// Marks the file as ours, so a foreign database with a table of the same name is still refused.
constexpr int kApplicationId = 0x564E4B50;  // "VNKP"
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepare_code() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Reads the rows of table prefs through `load`, and returns how many it took.
// A value of the wrong storage type or out of its kind's range is missing (the
// reader's default), not coerced; logged once per key unless `quiet`. `order`
// is appended to the query: a scan of a damaged file stops at the first page it
// cannot read, and the other direction reaches the rows beyond it.
int read_rows(sqlite3* db, const std::string& file_name, const std::function<void(std::string, detail::PrefValue)>& load,
              bool quiet = false, const char* order = "") {
    Statement rows(db, (std::string("SELECT key, kind, value FROM prefs") + order).c_str());
    int skipped = 0, taken = 0;
    while (rows.ok() && sqlite3_step(rows.get()) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.get();
        const unsigned char* key_text = sqlite3_column_text(s, 0);
        if (!key_text) continue;
        std::string key = reinterpret_cast<const char*>(key_text);
        const int type = sqlite3_column_type(s, 2);
        auto bad = [&](const char* what) {
            if (!quiet) log("prefs: key '" + key + "' in '" + file_name + "' holds " + what + "; read as missing");
        };
        switch (sqlite3_column_int(s, 1)) {
            case 0: {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (type != SQLITE_INTEGER) bad("no integer");
                else if (v < INT32_MIN || v > INT32_MAX) bad("an integer outside 32 bits");
                else load(std::move(key), static_cast<int>(v)), ++taken;
                break;
            }
            case 1: {
                double v = sqlite3_column_double(s, 2);
                if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) bad("no number");
                else if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
                    bad("a number outside 32-bit floats");
                else load(std::move(key), static_cast<float>(v)), ++taken;
                break;
            }
            case 2: {
                if (type != SQLITE_TEXT) {
                    bad("no text");
                    break;
                }
                const unsigned char* text = sqlite3_column_text(s, 2);
                load(std::move(key), std::string(text ? reinterpret_cast<const char*>(text) : ""));
                ++taken;
                break;
            }
            default: ++skipped;
        }
    }
    if (skipped && !quiet)
        log("prefs: skipped " + std::to_string(skipped) + " rows of unknown kind in '" + file_name + "'");
    return taken;
}

// Busy: another copy held the file's lock past the busy time-out (worth another try).
enum class OpenResult { Ok, Damaged, Failed, Busy };

// The integrity check lists one problem a line; a log line stays one line.
std::string one_line(const std::string& text) {
    std::string out;
    bool broken = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            broken = true;
            continue;
        }
        if (broken && !out.empty()) out += "; ";
        broken = false;
        out += c;
    }
    // A damaged file can list a hundred problems: the first few say enough.
    constexpr std::size_t kMax = 300;
    if (out.size() > kMax) out = out.substr(0, kMax) + " ...";
    return out;
}

// A file SQLite cannot read, or a database that is not a profile.
bool is_damage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Checks that `db` is a healthy profile (creating the table in an empty one).
OpenResult check_profile(sqlite3* db, std::string& reason) {
    auto fail = [&](int rc) {
        reason = sqlite3_errmsg(db);
        return is_damage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok()) return fail(check.prepare_code());
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        std::string answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (answer != "ok") {
            reason = "integrity check: " + one_line(answer);
            return OpenResult::Damaged;
        }
    }
    int app_id = 0;
    {
        Statement id(db, "PRAGMA application_id");
        if (!id.ok() || sqlite3_step(id.get()) != SQLITE_ROW) return fail(sqlite3_errcode(db));
        app_id = sqlite3_column_int(id.get(), 0);
    }
    if (app_id != 0 && app_id != kApplicationId) {
        reason = "another program's database";
        return OpenResult::Damaged;
    }
    bool has_prefs = false;
    {
        Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        if (!tables.ok()) return fail(tables.prepare_code());
        int rc;
        while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
            if (name != "prefs") {
                reason = "foreign table '" + name + "'";
                return OpenResult::Damaged;
            }
            has_prefs = true;
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (has_prefs) {
        Statement columns(db, "PRAGMA table_info(prefs)");
        if (!columns.ok()) return fail(columns.prepare_code());
        std::string names;
        while (sqlite3_step(columns.get()) == SQLITE_ROW)
            names += std::string(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1))) + ",";
        if (names != "key,kind,value,") {
            reason = "wrong columns in table 'prefs'";
            return OpenResult::Damaged;
        }
        return OpenResult::Ok;
    }
    // Two copies starting together on a new profile may both get here: the write
    // lock orders them, and the later one finds the table made.
    std::string sql = "BEGIN IMMEDIATE; " + std::string(kCreate) + "; PRAGMA application_id = " +
                      std::to_string(kApplicationId) + "; COMMIT;";
    if (!exec(db, sql.c_str(), &reason)) {
        int rc = sqlite3_errcode(db);
        exec(db, "ROLLBACK");
        return fail(rc);
    }
    return OpenResult::Ok;
}

// Opens `file` as a profile: healthy, damaged (moved aside by the caller) or unusable.
OpenResult open_profile(const std::filesystem::path& file, sqlite3*& db, std::string& reason) {
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    OpenResult result = OpenResult::Failed;
    if (rc != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    } else if (sqlite3_db_readonly(db, "main") == 1) {
        // SQLite quietly opens a file it may not write read-only; every save would
        // then fail. Refused before the first read, which would leave WAL files beside it.
        reason = "the file is read-only";
    } else {
        // A second copy of the game may hold the write lock for a moment.
        sqlite3_busy_timeout(db, 2000);
        result = check_profile(db, reason);
        // WAL: commits append, so a killed process never leaves a torn file; NORMAL
        // syncs at checkpoints only, which is still safe against a killed process.
        // The log is cut back to 1 MB after each checkpoint, so it never keeps the
        // room a burst of commits once took.
        if (result == OpenResult::Ok && !(exec(db, "PRAGMA journal_mode = WAL", &reason) &&
                                          exec(db, "PRAGMA synchronous = NORMAL", &reason) &&
                                          exec(db, "PRAGMA journal_size_limit = 1048576", &reason)))
            result = is_damage(sqlite3_errcode(db)) ? OpenResult::Damaged : OpenResult::Failed;
        const int code = sqlite3_errcode(db) & 0xff;
        if (result == OpenResult::Failed && (code == SQLITE_BUSY || code == SQLITE_LOCKED)) result = OpenResult::Busy;
    }
    if (result != OpenResult::Ok) {
        sqlite3_close(db);
        db = nullptr;
    }
    return result;
}

// Renames a damaged profile (and its WAL files) out of the way; returns the new name.
std::filesystem::path move_aside(const std::filesystem::path& file, std::error_code& ec) {
    std::string base = file.string() + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::path target = base;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) return target;  // the caller reports it
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path from = file.string() + side;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, target.string() + side, ignored);
    }
    return target;
}

class SqlitePrefStore final : public detail::PrefTable {
public:
    SqlitePrefStore(sqlite3* db, std::filesystem::path file, int lock_fd)
        : PrefTable(true),
          lock_{lock_fd},
          connection_{db},
          db_(db),
          file_(std::move(file)),
          upsert_(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)"),
          erase_(db, "DELETE FROM prefs WHERE key = ?") {
        load_rows();
        sqlite3_busy_handler(db_, &SqlitePrefStore::on_busy, this);
        writer_ = std::thread([this] { run(); });
    }

    ~SqlitePrefStore() override {
        flush();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        writer_.join();
        report_unsaved();
    }

    void end_frame() override {
        // At most one batch in flight: once this returns, the previous frame is on
        // disk, unless another copy holds the write lock. The frame never waits for
        // that: this frame's changes stay in the table and go with a later frame.
        int b = busy_.load(std::memory_order_acquire);
        if (b == kCommitting) {
            nudge();
            while ((b = busy_.load(std::memory_order_acquire)) == kCommitting)
                busy_.wait(kCommitting, std::memory_order_acquire);
        }
        if (b != kIdle) return;
        report_error();
        // The writer leaves in_flight_ alone while idle; refilling it keeps steady frames free of allocation.
        take_changes(in_flight_);
        if (in_flight_.empty()) return;
        busy_.store(kCommitting);
        // A writer that is still polling finds the batch itself: no system call on the game thread.
        if (parked_.load()) nudge();
    }

    void flush() override {
        wait_idle();
        end_frame();
        wait_idle();
        report_unsaved();
    }

    // retry_ is the writer's, but left alone while it is idle, as after flush().
    bool all_saved() const override { return busy_.load(std::memory_order_acquire) == kIdle && retry_.empty(); }

private:
    struct Connection {
        ~Connection() { sqlite3_close(db); }
        sqlite3* db;
    };
    // The other-copy lock; released after the connection has closed, since
    // closing a descriptor of the file drops the process's locks on it.
    struct LockFile {
        ~LockFile() {
            if (fd >= 0) ::close(fd);
        }
        int fd;
    };

    void load_rows() {
        read_rows(db_, file_.string(), [this](std::string key, detail::PrefValue value) {
            load(std::move(key), std::move(value));
        });
    }

    // Wakes the writer wherever it waits.
    void nudge() {
        { std::lock_guard lock(mutex_); }
        cv_.notify_one();
    }

    // Waits for the batch in flight (quit, pause, focus loss).
    void wait_idle() {
        if (busy_.load(std::memory_order_acquire) != kIdle) {
            nudge();
            for (int b; (b = busy_.load(std::memory_order_acquire)) != kIdle;) busy_.wait(b, std::memory_order_acquire);
        }
        report_error();
    }

    // The writer found the file locked by another copy: a waiting frame goes on.
    static int on_busy(void* self, int count) {
        auto& store = *static_cast<SqlitePrefStore*>(self);
        store.busy_.store(kLockedOut, std::memory_order_release);
        store.busy_.notify_all();
        if (count >= kBusyTries) return 0;
        sqlite3_sleep(kBusySleepMs);
        return 1;
    }

    // Nothing fails silently: what has not reached the disk when the game saves
    // (quit, pause) is an error line, once for each new state of what waits. Only
    // while the writer is idle, which leaves retry_ alone then.
    void report_unsaved() {
        if (retry_.empty()) {
            reported_writes_ = 0;
            return;
        }
        if (waiting_writes_ == reported_writes_) return;
        reported_writes_ = waiting_writes_;
        std::set<std::string_view> keys;
        for (std::size_t i = 0; i < retry_.size(); ++i) keys.insert(retry_[i].key);
        log_error("prefs: " + std::to_string(keys.size() + (retry_.clear_all ? 1 : 0)) + " keys could not be saved to '" +
                  file_.string() + "' (" + std::to_string(waiting_writes_) + " writes waiting): " + last_error_);
    }

    // Reports a failed commit (the writer cannot log); only while the writer is idle.
    void report_error() {
        // error_ is written before busy_ clears, and only while busy_ is set.
        if (!error_.empty())
            log("prefs: could not save to '" + file_.string() + "': " + std::exchange(error_, {}) + " (will retry)");
    }

    // Between frames the writer polls at a quarter of the frame interval, so the
    // game thread hands a batch over with a plain store; after a quiet spell it
    // parks, and the next end_frame pays for one wake-up.
    void run() {
        using Clock = std::chrono::steady_clock;
        using Micros = std::chrono::microseconds;
        constexpr Micros kMinPoll(250), kMaxPoll(4000), kQuiet(250000);
        auto poll = kMaxPoll;
        auto last_batch = Clock::now();
        std::unique_lock lock(mutex_);
        for (;;) {
            if (busy_.load(std::memory_order_acquire)) {
                lock.unlock();
                auto now = Clock::now();
                poll = std::clamp(std::chrono::duration_cast<Micros>(now - last_batch) / 4, kMinPoll, kMaxPoll);
                last_batch = now;
                std::string error = commit_with_retry(in_flight_);
                if (!error.empty()) last_error_ = error;
                // Report the first failure of a run of them only.
                if (!error.empty() && !failing_) error_ = error;
                failing_ = !error.empty();
                busy_.store(kIdle, std::memory_order_release);
                busy_.notify_all();
                lock.lock();
                continue;
            }
            if (stop_) return;
            if (Clock::now() - last_batch < kQuiet) {
                cv_.wait_for(lock, poll, [this] { return stop_ || busy_.load(std::memory_order_acquire); });
                continue;
            }
            // Parked before the last look at busy_, so end_frame either sees parked_ or its batch is seen here.
            parked_.store(true);
            cv_.wait(lock, [this] { return stop_ || busy_.load(); });
            parked_.store(false);
        }
    }

    // A failed batch is kept and committed in front of the next one.
    std::string commit_with_retry(const PrefBatch& batch) {
        if (retry_.empty()) {
            std::string error = commit_or_checkpoint(batch);
            if (!error.empty()) {
                retry_ = batch;
                waiting_writes_ = batch.size() + (batch.clear_all ? 1 : 0);
            }
            return error;
        }
        retry_.append(batch);
        waiting_writes_ += batch.size() + (batch.clear_all ? 1 : 0);
        std::string error = commit_or_checkpoint(retry_);
        if (error.empty()) {
            retry_.clear();
            waiting_writes_ = 0;
        }
        return error;
    }

    // A commit refused for space is tried again after a checkpoint has moved the
    // log into the file and cut it to nothing: the log grows with every commit and
    // can fill a small disk long before the automatic checkpoint.
    std::string commit_or_checkpoint(const PrefBatch& batch) {
        std::string error = commit(batch);
        if (error.empty() || full_code_ != SQLITE_FULL) return error;
        exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
        return commit(batch);
    }

    std::string commit(const PrefBatch& batch) {
        full_code_ = SQLITE_OK;
        std::string error;
        if (!exec(db_, "BEGIN IMMEDIATE", &error)) {
            full_code_ = sqlite3_extended_errcode(db_) & 0xff;
            return error;
        }
        bool ok = !batch.clear_all || exec(db_, "DELETE FROM prefs", &error);
        for (std::size_t i = 0; ok && i < batch.size(); ++i) ok = apply(batch[i], error);
        if (ok && exec(db_, "COMMIT", &error)) return {};
        full_code_ = sqlite3_extended_errcode(db_) & 0xff;
        exec(db_, "ROLLBACK");
        return error.empty() ? "commit failed" : error;
    }

    bool apply(const detail::PrefChange& change, std::string& error) {
        sqlite3_stmt* s = change.kind >= 0 ? upsert_.get() : erase_.get();
        if (!s) {
            error = "statement not prepared";
            return false;
        }
        sqlite3_bind_text(s, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        if (change.kind >= 0) sqlite3_bind_int(s, 2, change.kind);
        if (change.kind == 0) sqlite3_bind_int(s, 3, change.int_value);
        if (change.kind == 1) sqlite3_bind_double(s, 3, change.float_value);
        if (change.kind == 2)
            sqlite3_bind_text(s, 3, change.text.data(), static_cast<int>(change.text.size()), SQLITE_STATIC);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        return rc == SQLITE_DONE;
    }

    LockFile lock_;          // closes last
    Connection connection_;  // closes after the statements below are finalised
    sqlite3* db_;
    std::filesystem::path file_;
    Statement upsert_, erase_;
    std::mutex mutex_;
    std::condition_variable cv_;
    PrefBatch in_flight_;        // the game thread's while busy_ is kIdle, the writer's otherwise
    // kIdle, kCommitting or kLockedOut; an int, so waiting on it is a plain futex.
    static constexpr int kIdle = 0, kCommitting = 1, kLockedOut = 2;
    static constexpr int kBusySleepMs = 5, kBusyTries = 400;  // two seconds for another copy's lock
    std::atomic<int> busy_{kIdle};
    std::atomic<bool> parked_{false};
    std::string error_;          // handed over with busy_, like in_flight_
    bool failing_ = false;       // writer only
    bool stop_ = false;          // under the mutex
    PrefBatch retry_;  // writer only
    std::string last_error_;  // writer only (read while it is idle)
    std::size_t waiting_writes_ = 0;   // writes in retry_; writer only (read while it is idle)
    std::size_t reported_writes_ = 0;  // waiting_writes_ when last reported; game thread
    int full_code_ = SQLITE_OK;        // the primary code of the last failed commit; writer only
    std::thread writer_;
};

}  // namespace

namespace {

// The other-copy lock is an exclusive flock on the profile file itself, taken
// before SQLite opens it. Opened without following a link, so a profile path that
// is a symbolic link (dangling or not) is refused instead of creating or using
// what it points at.
enum class Lock { Ok, Held, Failed };
constexpr int kLockWaitMs = 2000;  // a copy closing as this one starts hands over in time

Lock lock_profile(const std::filesystem::path& file, int& fd, std::string& why) {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link, which the game does not follow"
                             : std::error_code(errno, std::generic_category()).message();
        return Lock::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file";
        ::close(fd);
        fd = -1;
        return Lock::Failed;
    }
    for (int waited = 0;; waited += 50) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return Lock::Ok;
        if (waited >= kLockWaitMs) {
            why = "another copy of the game is using it";
            return Lock::Held;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A profile's rows, read what can be read of them (a damaged file: from both ends).
std::vector<std::pair<std::string, detail::PrefValue>> salvage_rows(const std::filesystem::path& file) {
    std::vector<std::pair<std::string, detail::PrefValue>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
        std::set<std::string> seen;
        auto take = [&](std::string key, detail::PrefValue value) {
            if (seen.insert(key).second) rows.emplace_back(std::move(key), std::move(value));
        };
        read_rows(db, file.string(), take, true, " ORDER BY key");
        read_rows(db, file.string(), take, true, " ORDER BY key DESC");
    }
    sqlite3_close(db);
    return rows;
}

// Writes `rows` into a fresh profile as one transaction; false when it fails.
bool carry_rows(sqlite3* db, const std::vector<std::pair<std::string, detail::PrefValue>>& rows) {
    if (!exec(db, "BEGIN IMMEDIATE")) return false;
    Statement put(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)");
    bool ok = put.ok();
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        auto& [key, value] = rows[i];
        sqlite3_stmt* s = put.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
        if (auto* n = std::get_if<int>(&value)) sqlite3_bind_int(s, 3, *n);
        if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(s, 3, *f);
        if (auto* t = std::get_if<std::string>(&value))
            sqlite3_bind_text(s, 3, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    if (ok && exec(db, "COMMIT")) return true;
    exec(db, "ROLLBACK");
    return false;
}

}  // namespace

std::unique_ptr<PrefStore> open_pref_store(const std::filesystem::path& file) {
    // Not saving is a fault the player must hear of: an error line, and the
    // reason the game shows.
    auto fallback = [&](const std::string& why) {
        log_error("prefs: cannot use '" + file.string() + "' (" + one_line(why) +
                  "); keeping the profile in memory only, so this run's progress will not be saved");
        return make_memory_pref_store("the profile cannot be saved (" + one_line(why) + ")");
    };
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return fallback("cannot create its folder: " + ec.message());
    }
    int lock_fd = -1;
    std::string reason;
    Lock lock = lock_profile(file, lock_fd, reason);
    if (lock == Lock::Failed) return fallback(reason);
    if (lock == Lock::Held) {
        // Two copies writing whole values back over each other lose one copy's
        // purchases; this one plays on a copy of the profile and saves nothing.
        ::close(lock_fd);
        auto copy = std::make_unique<detail::MemoryPrefStore>("another copy of the game is using the profile");
        for (auto& [key, value] : salvage_rows(file)) copy->load(key, value);
        log_error("prefs: another copy of the game is using '" + file.string() +
                  "'; this copy plays on a copy of the profile in memory, so its progress will not be saved");
        return copy;
    }
    sqlite3* db = nullptr;
    OpenResult result = open_profile(file, db, reason);
    // Copies starting together on a new profile take turns creating it; on a loaded
    // machine one can wait out the busy time-out, so it tries again before it settles
    // for a profile in memory.
    for (int tries = 0; result == OpenResult::Busy && tries < 5; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * (tries + 1)));
        result = open_profile(file, db, reason);
    }
    if (result == OpenResult::Damaged) {
        auto rows = salvage_rows(file);
        std::error_code ec;
        std::filesystem::path moved = move_aside(file, ec);
        ::close(lock_fd);  // it locked the file now moved aside
        lock_fd = -1;
        if (ec) return fallback("damaged (" + reason + ") and cannot be moved aside: " + ec.message());
        const std::string damage = one_line(reason);
        lock = lock_profile(file, lock_fd, reason);
        if (lock != Lock::Ok) {
            if (lock_fd >= 0) ::close(lock_fd);
            return fallback(reason);
        }
        result = open_profile(file, db, reason);
        const bool carried = result == OpenResult::Ok && !rows.empty() && carry_rows(db, rows);
        log("prefs: profile '" + file.string() + "' is damaged (" + damage + "); moved it to '" + moved.string() +
            "' and started a fresh profile" +
            (carried ? " with the " + std::to_string(rows.size()) + " of its rows that still read" : ""));
    }
    if (result != OpenResult::Ok) {
        if (lock_fd >= 0) ::close(lock_fd);
        return fallback(reason);
    }
    return std::make_unique<SqlitePrefStore>(db, file, lock_fd);
}

}  // namespace engine
