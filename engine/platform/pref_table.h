#pragma once
// The in-memory side of every preference store: the table that reads and
// writes hit at once, the "pref" events, and the batch of changes since the
// last hand-off to storage, built as the writes come.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/platform/prefs.h"

namespace engine::detail {

// Index = kind: 0 int, 1 float, 2 text (also the kind column on disk).
using PrefValue = std::variant<int, float, std::string>;

// One change as the writer sees it; views into its batch.
struct PrefChange {
    std::string_view key;
    int kind;  // a PrefValue index, or -1: deleted
    int int_value;
    float float_value;
    std::string_view text;
};

// One frame's writes, last value per key, in the order they are applied.
// Keys and texts share one buffer, so a batch reused from frame to frame
// does not allocate once it has grown to a frame's size.
class PrefBatch {
public:
    bool clear_all = false;  // delete every key before applying the changes

    // `value` null: the key is deleted. Returns the change's index.
    std::uint32_t add(std::string_view key, const PrefValue* value);
    // A later write to the key of change `i`.
    void set(std::uint32_t i, const PrefValue* value);
    // Takes `later`'s changes after this batch's own.
    void append(const PrefBatch& later);
    void clear();
    bool empty() const { return !clear_all && items_.empty(); }
    std::size_t size() const { return items_.size(); }
    PrefChange operator[](std::size_t i) const;

private:
    struct Item;
    void set_value(Item& item, const PrefValue* value);

    struct Item {
        std::uint32_t key_at, key_size, text_at, text_size;
        int kind;
        int int_value;
        float float_value;
    };
    std::string bytes_;
    std::vector<Item> items_;
};

class PrefTable : public PrefStore {
public:
    int get_int(std::string_view key, int fallback = 0) const override;
    float get_float(std::string_view key, float fallback = 0.f) const override;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
    void set_int(std::string_view key, int value) override;
    void set_float(std::string_view key, float value) override;
    void set_string(std::string_view key, std::string_view value) override;
    bool has_key(std::string_view key) const override;
    void delete_key(std::string_view key) override;
    void delete_all() override;

protected:
    // A store that hands writes to storage tracks them; a memory-only one does not.
    explicit PrefTable(bool track_changes) : track_(track_changes) {}
    // Fills the table from storage (not a change).
    void load(std::string key, PrefValue value);
    // Replaces `out` with the changes since the last call; `out`'s storage is reused.
    void take_changes(PrefBatch& out);

private:
    struct Entry {
        PrefValue value;
        bool present = true;  // false: deleted this frame, kept until the hand-off
        // Changed in the frame numbered `frame` (0: never), as change `change` of its batch.
        std::uint32_t frame = 0;
        std::uint32_t change = 0;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

    const PrefValue* find(std::string_view key) const;
    template <class V> void write(std::string_view key, V&& value);
    void record(Table::value_type& node, const PrefValue* value);

    Table table_;
    // A key's first write in a frame adds a change, later ones overwrite it:
    // the hand-off is a swap, with no pass over the frame's keys.
    PrefBatch changes_;
    std::uint32_t frame_ = 1;
    std::uint32_t deletes_ = 0;  // deleted entries kept until the hand-off
    bool track_;
};

// A table with no storage behind it; `load` fills it (a copy of a profile).
class MemoryPrefStore final : public PrefTable {
public:
    explicit MemoryPrefStore(std::string unsaved_reason) : PrefTable(false), unsaved_(std::move(unsaved_reason)) {}
    void end_frame() override {}
    void flush() override {}
    std::string unsaved_reason() const override { return unsaved_; }
    using PrefTable::load;

private:
    std::string unsaved_;
};

}  // namespace engine::detail
