#include "engine/platform/share.h"

#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace engine {

// Desktop and headless builds carry no bridge to Android classes; the Android
// shell's bridge is the one place that binds.
bool ShareBridge::bind_class(std::string_view class_name) {
    class_name_ = std::string(class_name);
    bound_ = false;
    if (World::exists())
        World::current().emit_with("share", [&]() -> nlohmann::json {
            return {{"op", "bind"}, {"class", class_name_}, {"bound", bound_}};
        });
    return bound_;
}

bool ShareBridge::share(std::string_view headline, std::string_view subject, std::string_view text) {
    bool called = bound_ && application().platform_kind() == PlatformKind::Android;
    if (World::exists())
        World::current().emit_with("share", [&]() -> nlohmann::json {
            return {{"op", "share"},
                    {"headline", std::string(headline)},
                    {"subject", std::string(subject)},
                    {"text", std::string(text)},
                    {"called", called}};
        });
    return called;
}

ShareBridge& share_bridge() {
    static ShareBridge instance;
    return instance;
}

}  // namespace engine
