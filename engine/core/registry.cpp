#include "engine/core/registry.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Messages {
    std::deque<std::string> names;  // stable storage for the views below
    std::unordered_map<std::string_view, MessageId> ids;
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
    if (auto it = m.ids.find(name); it != m.ids.end()) return it->second;
    m.names.emplace_back(name);
    MessageId id = static_cast<MessageId>(m.names.size() - 1);
    m.ids.emplace(m.names.back(), id);
    return id;
}

MessageId find_message(std::string_view name) {
    auto& m = messages();
    auto it = m.ids.find(name);
    return it == m.ids.end() ? -1 : it->second;
}

const std::string& message_name(MessageId id) { return messages().names.at(static_cast<std::size_t>(id)); }

const TypeInfo* find_type(std::string_view name) {
    auto& t = types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> registered_types() {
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
void register_type(TypeInfo& info) {
    if (info.registered) fail_registration(info.name, "registered twice");
    auto& t = types();
    if (t.count(info.name)) fail_registration(info.name, "another type has the same name");
    for (std::size_t i = 0; i < info.fields.size(); ++i)
        for (std::size_t j = i + 1; j < info.fields.size(); ++j)
            if (info.fields[i].name == info.fields[j].name)
                fail_registration(info.name, "field '" + info.fields[i].name + "' registered twice");
    info.registered = true;
    t.emplace(info.name, &info);
}
}  // namespace detail

}  // namespace engine
