#pragma once
// Message names, interned: every name a handler registers or game code sends
// gets a small id, and dispatch works on ids.
#include <string>
#include <string_view>

namespace engine {

using MessageId = int;
// The id of a message name, interned on first use (registration, a Message).
MessageId intern_message(std::string_view name);
// The id of a known message name, or -1 when it was never interned.
MessageId find_message(std::string_view name);
const std::string& message_name(MessageId id);

// A message name interned once, where game code names it, so sending it does no
// string work: `static const engine::Message kDamage("damage_is");`.
class Message {
public:
    explicit Message(std::string_view name) : id_(intern_message(name)) {}
    MessageId id() const { return id_; }
    const std::string& name() const { return message_name(id_); }

private:
    MessageId id_;
};

}  // namespace engine
