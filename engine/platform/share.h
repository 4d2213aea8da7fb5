#pragma once
// The share bridge: the game's way to the Android share plugin, a class with a
// static "share"(headline, subject, text) that opens the system share sheet.
// Off Android there is no class to reach, so binding fails and sharing does
// nothing; every request still goes to the event log as "share".
#include <string>
#include <string_view>

namespace engine {

class ShareBridge {
public:
    // Binds the plugin class by name; false when it cannot be reached.
    bool bind_class(std::string_view class_name);
    bool is_bound() const { return bound_; }
    // Calls the bound class's "share"; false when nothing was called.
    bool share(std::string_view headline, std::string_view subject, std::string_view text);
    void reset() { bound_ = false; }

private:
    bool bound_ = false;
    std::string class_name_;
};

ShareBridge& share_bridge();

}  // namespace engine
