#include "engine/core/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Message names are looked up on every send: a flat open-addressing table with
// FNV-1a keeps that to one short hash and one compare.
struct Messages {
    struct Entry {
        std::uint64_t hash = 0;
        const std::string* name = nullptr;
        MessageId id = -1;
    };
    std::deque<std::string> names;  // stable storage
    std::vector<Entry> table = std::vector<Entry>(256);

    // Length and the first and last eight bytes: cheap, and the compare confirms.
    static std::uint64_t hash_of(std::string_view s) {
        std::uint64_t a = 0, b = 0;
        std::size_t n = s.size();
        if (n >= 8) {
            std::memcpy(&a, s.data(), 8);
            std::memcpy(&b, s.data() + n - 8, 8);
        } else {
            std::memcpy(&a, s.data(), n);
        }
        std::uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (n * 0x165667B19E3779F9ull);
        h ^= h >> 29;
        return h | 1;  // never 0: 0 marks an empty slot
    }
    const Entry* find(std::string_view s, std::uint64_t h) const {
        std::size_t mask = table.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Entry& e = table[i];
            if (e.hash == 0) return nullptr;
            if (e.hash == h && e.name->size() == s.size() && std::memcmp(e.name->data(), s.data(), s.size()) == 0)
                return &e;
        }
    }
    void insert(const std::string* name, std::uint64_t h, MessageId id) {
        if ((names.size() + 1) * 2 > table.size()) {
            std::vector<Entry> old(table.size() * 2);
            old.swap(table);
            for (auto& e : old)
                if (e.hash) insert(e.name, e.hash, e.id);
        }
        std::size_t mask = table.size() - 1;
        std::size_t i = h & mask;
        while (table[i].hash) i = (i + 1) & mask;
        table[i] = {h, name, id};
    }
};

Messages& messages() {
    static Messages m;
    return m;
}

std::map<std::string, TypeInfo*, std::less<>>& types() {
    static std::map<std::string, TypeInfo*, std::less<>> t;
    return t;
}

}  // namespace

MessageId intern_message(std::string_view name) {
    auto& m = messages();
    std::uint64_t h = Messages::hash_of(name);
    if (auto* e = m.find(name, h)) return e->id;
    m.names.emplace_back(name);
    MessageId id = static_cast<MessageId>(m.names.size() - 1);
    m.insert(&m.names.back(), h, id);
    return id;
}

MessageId find_message(std::string_view name) {
    auto& m = messages();
    auto* e = m.find(name, Messages::hash_of(name));
    return e ? e->id : -1;
}

const std::string& message_name(MessageId id) { return messages().names.at(static_cast<std::size_t>(id)); }

namespace {
// Looked at once all static registrations have run, when types are first looked up.
void check_bases_once() {
    static const bool checked = (detail::check_bases_registered(), true);
    (void)checked;
}
}  // namespace

const TypeInfo* find_type(std::string_view name) {
    check_bases_once();
    auto& t = types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> registered_types() {
    check_bases_once();
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types()) out.push_back(t);
    return out;
}

void fail_registration(const std::string& type, const std::string& what) {
    // Registration runs before main: a mistake stops the program at once.
    std::fprintf(stderr, "component registration of '%s' failed: %s\n", type.c_str(), what.c_str());
    std::abort();
}

namespace detail {

void add_handler(TypeInfo& info, HandlerInfo h) {
    for (auto& existing : info.handlers) {
        if (existing.id == h.id) {
            // A derived class may override a handler taken from its base.
            if (!existing.inherited) fail_registration(info.name, "handler '" + h.name + "' registered twice");
            existing = h;
            return;
        }
    }
    auto id = static_cast<std::size_t>(h.id);
    if (info.handler_by_id.size() <= id) info.handler_by_id.resize(id + 1, 0);
    info.handlers.push_back(std::move(h));
    info.handler_by_id[id] = static_cast<std::uint16_t>(info.handlers.size());
}

namespace {

void check_field_names(const TypeInfo& info) {
    for (std::size_t i = 0; i < info.fields.size(); ++i)
        for (std::size_t j = i + 1; j < info.fields.size(); ++j)
            if (info.fields[i].name == info.fields[j].name)
                fail_registration(info.name, "field '" + info.fields[i].name + "' registered twice");
}

// Registered types that inherit, in registration order.
std::vector<TypeInfo*>& heirs() {
    static std::vector<TypeInfo*> h;
    return h;
}

// This type's fields and handlers from its own and its bases' as they stand.
void combine(TypeInfo& info) {
    info.fields.clear();
    std::size_t own = 0;
    for (const auto& b : info.bases) {
        info.fields.insert(info.fields.end(), info.own_fields.begin() + static_cast<std::ptrdiff_t>(own),
                           info.own_fields.begin() + static_cast<std::ptrdiff_t>(b.field_at));
        own = b.field_at;
        info.fields.insert(info.fields.end(), b.type->fields.begin(), b.type->fields.end());
    }
    info.fields.insert(info.fields.end(), info.own_fields.begin() + static_cast<std::ptrdiff_t>(own),
                       info.own_fields.end());
    info.handlers.clear();
    info.handler_by_id.clear();
    for (const auto& b : info.bases)
        for (HandlerInfo h : b.type->handlers) {
            h.inherited = true;
            add_handler(info, std::move(h));
        }
    for (const auto& h : info.own_handlers) add_handler(info, h);
    check_field_names(info);
}

// Bases first, so a chain of them settles in one pass whatever order its
// links registered in.
void combine_with_bases(TypeInfo& info, std::vector<const TypeInfo*>& done) {
    if (std::find(done.begin(), done.end(), &info) != done.end()) return;
    done.push_back(&info);
    for (const auto& b : info.bases)
        if (b.type->registered && !b.type->bases.empty()) combine_with_bases(*b.type, done);
    combine(info);
}

}  // namespace

void register_type(TypeInfo& info) {
    if (info.registered) fail_registration(info.name, "registered twice");
    auto& t = types();
    if (t.count(info.name)) fail_registration(info.name, "another type has the same name");
    if (!info.bases.empty()) {
        info.own_fields = std::move(info.fields);
        info.own_handlers = std::move(info.handlers);
        heirs().push_back(&info);
    }
    info.registered = true;
    t.emplace(info.name, &info);
    // Every type that inherits takes in what has registered so far, this one too.
    std::vector<const TypeInfo*> done;
    for (auto* h : heirs()) combine_with_bases(*h, done);
    check_field_names(info);
}

void check_bases_registered() {
    for (const auto* h : heirs())
        for (const auto& b : h->bases)
            if (!b.type->registered) fail_registration(h->name, "it inherits from a type that is not registered");
}

}  // namespace detail

}  // namespace engine
