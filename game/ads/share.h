#pragma once
// Sends the share request to the Android share plugin through the engine's
// bridge; nothing happens on other platforms.
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class Share : public engine::Component {
public:
    // Whether the plugin class is bound (the bridge keeps the handle).
    static bool sharePluginClass;

    void start() override;
    void share_game();
    void CallShare();
    void CallShare(const std::string& handline, const std::string& subject, const std::string& text);
    // Turns the screen to portrait for the share sheet and back.
    engine::Routine go_to_portrait();
};

}  // namespace game
