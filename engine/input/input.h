#pragma once
// Touches and keys, sampled once at the start of each frame. Shells (desktop,
// headless scripts, Android) inject raw events; game code reads the sampled state.
//
// Events are queued in arrival order and applied by sample(). A touch or key
// shows at most one transition per frame: an up that arrives in the same
// interval as its down (a quick tap) waits for the next sample, so the tap shows
// Began on one frame and Ended on the next and is never lost. A down that
// arrives after an up of the same touch in one interval waits likewise.
// Injection and queries belong to the game thread.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Screen edges a notch, punch-hole or rounded corner takes, in pixels.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct Touch {
    int id = 0;
    vec2 position{0.f};        // pixels, origin bottom-left, as the screen is sized
    vec2 delta_position{0.f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static Input& instance();

    // ---- injection (shells) ----
    void touch_down(int id, vec2 position);
    void touch_move(int id, vec2 position);
    void touch_up(int id, vec2 position);
    // Key names: "a".."z", "0".."9", "space", "escape", "return", "left", "right",
    // "up", "down", "left shift", "tab", "backspace".
    void key_down(std::string_view key);
    void key_up(std::string_view key);
    void set_screen_size(int width, int height);
    // What the platform (or a setting) says the screen's cut-outs take.
    void set_safe_insets(ScreenInsets insets);
    // Forgets every held touch and key (focus loss, tests).
    void reset();

    // Applies the events injected since the last frame (the frame's step 1).
    // Touches that ended on the previous frame are gone; a touch that moved
    // since the previous sample is Moved with the movement as its delta, one
    // that did not is Stationary.
    void sample();

    // ---- queries (game code) ----
    int touch_count() const;
    const Touch& touch(int index) const;
    const std::vector<Touch>& touches() const;
    bool get_key(std::string_view key) const;        // held
    bool get_key_down(std::string_view key) const;   // went down this frame
    bool get_key_up(std::string_view key) const;     // went up this frame
    // Mouse-as-touch: the first touch's position and the left button.
    vec2 mouse_position() const;
    bool get_mouse_button(int button) const;
    bool get_mouse_button_down(int button) const;
    bool get_mouse_button_up(int button) const;
    int screen_width() const;
    int screen_height() const;
    // The insets as set, each kept under half the screen so a safe area remains.
    ScreenInsets safe_insets() const;

private:
    enum class EventKind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id = 0;
        vec2 position{0.f};
        std::string key;
    };
    struct TouchState {
        Touch touch;
        vec2 sampled_from{0.f};  // position at the previous sample
        bool began_now = false;
        bool ended_now = false;
    };

    Input() = default;
    // Applies one event; false when it has to wait for the next sample.
    bool apply(const Event& e);
    TouchState* find_touch(int id);
    const TouchState* find_touch(int id) const;
    void rebuild_view();

    std::vector<Event> pending_;
    std::vector<TouchState> touches_;   // in the order they went down
    std::vector<Touch> view_;           // what touches() hands out
    std::set<std::string, std::less<>> held_, pressed_, released_;
    vec2 mouse_position_{0.f};
    int screen_width_ = 1280;
    int screen_height_ = 720;
    ScreenInsets insets_;
};

}  // namespace engine
