/*
 * Sends a share request with a fixed title, subject and message to the engine's share bridge.
 * Start binds the plugin class named in the settings, and share_game then passes on the request,
 * both on Android only. A separate routine wraps the same request in a change of screen
 * orientation.
 */
#include "game/ads/share.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/platform/share.h"
#include "game/ads/links.h"

namespace game {

bool Share::sharePluginClass = false;

namespace {
bool on_android() { return engine::application().platform_kind() == engine::PlatformKind::Android; }
}  // namespace

void Share::start() {
    if (!on_android()) return;
    // Class-level, so the result of the latest start holds for every Share object.
    sharePluginClass = engine::share_bridge().bind_class(engine::settings().get_text("share_plugin_class"));
    engine::log(sharePluginClass ? "sharePluginClass is not null" : "sharePluginClass is null");
}

void Share::share_game() {
    if (on_android()) CallShare();
}

// The message ends with the store link as it stands at the call, so links must have chosen it by
// then.
void Share::CallShare() { CallShare("Varnok", "Real awesome game", "Try this game as a challenge " + links::rate_us_link); }

void Share::CallShare(const std::string& handline, const std::string& subject, const std::string& text) {
    engine::log("share call start");
    engine::share_bridge().share(handline, subject, text);
    engine::log("share call end");
}

engine::Routine Share::go_to_portrait() {
    co_await engine::next_frame();
    engine::application().set_orientation(engine::ScreenOrientation::Portrait);
    CallShare();
    // The request is followed by three frames in portrait before the screen turns back to
    // landscape; the routine does not wait for the share to finish.
    for (int i = 0; i < 3; ++i) co_await engine::next_frame();
    engine::application().set_orientation(engine::ScreenOrientation::LandscapeLeft);
}

VARNOK_REGISTER(Share) {
    // CallShare is overloaded, so the cast picks the form without arguments for the handler.
    reg.handler("share_game", &Share::share_game).handler("CallShare", static_cast<void (Share::*)()>(&Share::CallShare));
}

}  // namespace game
