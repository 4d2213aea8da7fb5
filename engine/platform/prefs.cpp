/*
 * Holds preferences in an in-memory table and gathers each frame's changes into a batch for
 * storage. Reads look at the table alone; a write updates the table, records the change if
 * tracking is on, then emits a "pref" event. take_changes hands the batch over and advances the
 * frame number, which tells record whether a key already has a change to overwrite. PrefBatch
 * keeps its own copy of keys and texts, so a writer thread can read it while the table changes.
 * The remaining functions choose the profile path and own the process-wide store.
 */
#include "engine/platform/prefs.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/pref_table.h"

namespace engine {
namespace detail {
namespace {

// Profile writes are notable events for the headless event log; a delete
// carries a null value. Nothing is built when nobody listens.
void emit_pref(std::string_view key, const PrefValue* value) {
    if (!World::exists()) return;
    World::current().emit_with("pref", [&]() -> nlohmann::json {
        nlohmann::json v = value ? std::visit([](const auto& x) { return nlohmann::json(x); }, *value) : nullptr;
        return {{"key", key}, {"value", std::move(v)}};
    });
}

}  // namespace

const PrefValue* PrefTable::find(std::string_view key) const {
    auto it = table_.find(key);
    // A tracked delete leaves its entry here with present false until take_changes, so such an
    // entry must read as missing.
    if (it == table_.end() || !it->second.present) return nullptr;
    return &it->second.value;
}

int PrefTable::get_int(std::string_view key, int fallback) const {
    const PrefValue* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float PrefTable::get_float(std::string_view key, float fallback) const {
    const PrefValue* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string PrefTable::get_string(std::string_view key, std::string_view fallback) const {
    const PrefValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

bool PrefTable::has_key(std::string_view key) const { return find(key) != nullptr; }

void PrefTable::record(Table::value_type& node, const PrefValue* value) {
    Entry& e = node.second;
    // A matching frame means the key already has an item in this batch, at e.change. Setting
    // "coins" to 5, deleting it and setting it to 7 within one frame leaves a single item holding
    // 7.
    if (e.frame == frame_) {
        changes_.set(e.change, value);
    } else {
        e.frame = frame_;
        e.change = changes_.add(node.first, value);
    }
}

template <class V>
void PrefTable::write(std::string_view key, V&& value) {
    auto it = table_.find(key);
    if (it == table_.end()) it = table_.emplace(std::string(key), Entry{}).first;
    it->second.value = std::forward<V>(value);
    it->second.present = true;
    if (track_) record(*it, &it->second.value);
    emit_pref(key, &it->second.value);
}

void PrefTable::set_int(std::string_view key, int value) { write(key, value); }
void PrefTable::set_float(std::string_view key, float value) { write(key, value); }
void PrefTable::set_string(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void PrefTable::delete_key(std::string_view key) {
    auto it = table_.find(key);
    if (it == table_.end() || !it->second.present) return;
    if (track_) {
        it->second.present = false;
        // The entry has to outlive the delete because record keeps the frame and the change index
        // in it; a second write this frame needs both.
        record(*it, nullptr);
        ++deletes_;
    } else {
        table_.erase(it);
    }
    emit_pref(key, nullptr);
}

void PrefTable::delete_all() {
    for (auto& [key, entry] : table_)
        if (entry.present) emit_pref(key, nullptr);
    // Dropping the entries also drops their change indexes, which would otherwise point into the
    // batch emptied next.
    table_.clear();
    changes_.clear();
    // Must follow clear(), which resets the flag. Writes made later this frame are added behind
    // it, and storage empties its rows before applying them.
    changes_.clear_all = track_;
    deletes_ = 0;
}

// Goes round record and emit_pref, so rows read from storage are neither written back nor reported
// as events.
void PrefTable::load(std::string key, PrefValue value) { table_.insert_or_assign(std::move(key), Entry{std::move(value)}); }

void PrefTable::take_changes(PrefBatch& out) {
    // Entries deleted this frame go now; a key written again since is kept.
    for (std::size_t i = 0; deletes_ > 0 && i < changes_.size(); ++i) {
        PrefChange c = changes_[i];
        if (c.kind >= 0) continue;
        auto it = table_.find(c.key);
        if (it != table_.end() && !it->second.present) table_.erase(it);
        --deletes_;
    }
    // The count can exceed the deletions left in the batch: a key deleted and then written again
    // counted once but no longer has a delete item.
    deletes_ = 0;
    // The caller's old batch is swapped in and cleared, so its buffers can be reused; whatever it
    // held is lost.
    std::swap(out, changes_);
    changes_.clear();
    // A new frame number makes the stored change indexes stale, so the next write to a key adds an
    // item instead of reaching into the batch just handed over.
    if (++frame_ == 0) {
        // Wrapped after years of frames: no entry may look changed in the new one.
        for (auto& node : table_) node.second.frame = 0;
        frame_ = 1;
    }
}

std::uint32_t PrefBatch::add(std::string_view key, const PrefValue* value) {
    // Offsets survive a reallocation of bytes_, where views would not. In an empty batch, "hp" as
    // an int takes bytes 0-1; "name" with text "Ann" then has its key at 2 and its text at 6.
    Item item{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(key.size()), 0, 0, -1, 0, 0.f};
    bytes_.append(key);
    set_value(item, value);
    items_.push_back(item);
    return static_cast<std::uint32_t>(items_.size() - 1);
}

void PrefBatch::set(std::uint32_t i, const PrefValue* value) { set_value(items_[i], value); }

void PrefBatch::set_value(Item& item, const PrefValue* value) {
    // The kind is the variant's index: 0 int, 1 float, 2 text, with -1 for a delete. The SQLite
    // store saves the same numbers, so reordering the variant would misread existing profiles.
    item.kind = value ? static_cast<int>(value->index()) : -1;
    if (!value) return;
    if (auto* i = std::get_if<int>(value)) item.int_value = *i;
    else if (auto* f = std::get_if<float>(value)) item.float_value = *f;
    else {
        // A text is copied: the writer reads it while the table moves on.
        auto& text = std::get<std::string>(*value);
        // Setting a text again appends the new one; the old bytes stay unused until clear().
        item.text_at = static_cast<std::uint32_t>(bytes_.size());
        item.text_size = static_cast<std::uint32_t>(text.size());
        bytes_.append(text);
    }
}

// The returned views point into bytes_, so adding to, setting in or clearing this batch can
// invalidate them.
PrefChange PrefBatch::operator[](std::size_t i) const {
    const Item& it = items_[i];
    std::string_view bytes(bytes_);
    return {bytes.substr(it.key_at, it.key_size), it.kind, it.int_value, it.float_value,
            bytes.substr(it.text_at, it.text_size)};
}

void PrefBatch::append(const PrefBatch& later) {
    // A later wipe makes the earlier changes pointless, so they are replaced rather than kept in
    // front of it.
    if (later.clear_all) {
        *this = later;
        return;
    }
    for (std::size_t i = 0; i < later.size(); ++i) {
        PrefChange c = later[i];
        std::optional<PrefValue> v;
        if (c.kind == 0) v = c.int_value;
        else if (c.kind == 1) v = c.float_value;
        else if (c.kind == 2) v = std::string(c.text);
        // Repeated keys are not merged; applied in order, the last change wins.
        add(c.key, v ? &*v : nullptr);
    }
}

void PrefBatch::clear() {
    clear_all = false;
    bytes_.clear();
    items_.clear();
}

namespace {

std::unique_ptr<PrefStore>& global_store() {
    // Statics die in reverse order: touching the log first lets a flush at exit still report.
    [[maybe_unused]] static const bool log_first = (is_debug_build(), true);
    static std::unique_ptr<PrefStore> store;
    return store;
}

}  // namespace
}  // namespace detail

std::unique_ptr<PrefStore> make_memory_pref_store(std::string unsaved_reason) {
    return std::make_unique<detail::MemoryPrefStore>(std::move(unsaved_reason));
}

std::filesystem::path default_profile_path() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::filesystem::path(data) / "varnok" / "profile.db";
    const char* home = std::getenv("HOME");
    // No home at all (a bare service account): keep the profile beside the program's working folder.
    std::filesystem::path base = home && *home ? std::filesystem::path(home) / ".local" / "share" : ".";
    return base / "varnok" / "profile.db";
}

PrefStore& prefs() {
    auto& store = detail::global_store();
    if (!store) store = make_memory_pref_store();
    return *store;
}

// The caller owns the returned store, and references obtained from prefs() before the swap live
// only as long as it does. After installing null, the next prefs() call creates a memory store.
std::unique_ptr<PrefStore> set_prefs(std::unique_ptr<PrefStore> store) {
    return std::exchange(detail::global_store(), std::move(store));
}

}  // namespace engine
