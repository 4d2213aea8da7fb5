#pragma once
// Vibration through SDL's haptic API: the phone's vibrator on Android, a pad's
// rumble on the desktop. The shell opens the device; a headless run never does,
// so there a request changes nothing. Every request goes to the event log as
// "vibrate" {"strength", "seconds", "played"}.
namespace engine {

class Haptics {
public:
    // Opens the first device SDL lists that can rumble (initialising SDL's haptic
    // part); false when there is none or the platform is headless.
    bool open();
    void close();
    bool is_open() const { return device_ != nullptr; }

    // A pulse of `strength` (0..1) lasting `seconds`; whether a device played it.
    bool vibrate(float strength, float seconds);

private:
    void* device_ = nullptr;  // SDL_Haptic
};

Haptics& haptics();

}  // namespace engine
