#pragma once
// Application services: who we are, where we run, and the requests the shell
// carries out (quit, orientation, keep-awake, frame rate, opening links).
#include <string>
#include <string_view>

namespace engine {

enum class PlatformKind { Desktop, Headless, Android };
// "desktop", "headless", "android".
std::string_view platform_kind_name(PlatformKind kind);

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Application {
public:
    // The "package_identifier" setting.
    std::string package_identifier() const;

    // Set by the shell; headless until then, so nothing reaches the desktop by accident.
    PlatformKind platform_kind() const { return platform_; }
    void set_platform_kind(PlatformKind kind) { platform_ = kind; }
    bool is_debug_build() const;

    // The shell ends the run after the frame in which quit was asked for.
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    // Forgets a quit request (a test's fresh start).
    void clear_quit_request() { quit_requested_ = false; }

    ScreenOrientation orientation() const { return orientation_; }
    void set_orientation(ScreenOrientation o) { orientation_ = o; }
    // Keeps the screen from dimming while the game runs.
    bool keep_awake() const { return keep_awake_; }
    void set_keep_awake(bool on) { keep_awake_ = on; }
    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

    // Opens an http:// or https:// link the platform's way (SDL's URL opening:
    // an intent on Android, the desktop's opener elsewhere), or with the program
    // set below, started without a shell. Every request goes to the event log
    // as "url" {"url", "opened"}. Returns whether the link was handed on.
    bool open_url(std::string_view url);
    // Off when headless or when the "open_url_enabled" setting is false.
    bool url_launcher_enabled() const;
    // A program given the link as its one argument instead (tests); empty: the platform's way.
    void set_url_launcher(std::string program) { launcher_ = std::move(program); }

private:
    PlatformKind platform_ = PlatformKind::Headless;
    bool quit_requested_ = false;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    bool keep_awake_ = false;
    int target_frame_rate_ = 60;
    std::string launcher_;
};

// The running program's services.
Application& application();

}  // namespace engine
