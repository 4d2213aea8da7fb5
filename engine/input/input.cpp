/*
 * Turns touch and key events, which may arrive at any moment, into a state that stays fixed
 * between two calls of sample(). The event methods only queue; sample() ends the previous frame's
 * edges, runs the queue through apply() and rebuilds the touch list that callers read. An event
 * that would hide an earlier edge of the same touch or key stays queued for a later sample, so a
 * quick tap still shows both its down and its up. The mouse is touch 0 seen through button 0.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {

namespace {

// The cast to unsigned char matters: tolower is undefined for a negative char.
std::string key_name(std::string_view key) {
    std::string s(key);
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Stored keys are lower case. A name already in lower case is looked up without building a string;
// one capital letter is enough to take the copying path.
template <class Set>
bool has_key(const Set& set, std::string_view key) {
    for (char c : key)
        if (std::isupper(static_cast<unsigned char>(c))) return set.count(key_name(key)) > 0;
    return set.find(key) != set.end();
}

}  // namespace

Input& Input::instance() {
    static Input input;
    return input;
}

void Input::touch_down(int id, vec2 position) { pending_.push_back({EventKind::TouchDown, id, position, {}}); }
void Input::touch_move(int id, vec2 position) { pending_.push_back({EventKind::TouchMove, id, position, {}}); }
void Input::touch_up(int id, vec2 position) { pending_.push_back({EventKind::TouchUp, id, position, {}}); }
// Key events carry id 0 as filler; sample() tells them from touch 0 by their kind.
void Input::key_down(std::string_view key) { pending_.push_back({EventKind::KeyDown, 0, vec2(0.f), key_name(key)}); }
void Input::key_up(std::string_view key) { pending_.push_back({EventKind::KeyUp, 0, vec2(0.f), key_name(key)}); }

void Input::set_screen_size(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("input: screen size " + std::to_string(width) + " x " + std::to_string(height) + " ignored");
        return;
    }
    screen_width_ = width;
    screen_height_ = height;
}

void Input::set_safe_insets(ScreenInsets insets) {
    if (insets.left < 0 || insets.top < 0 || insets.right < 0 || insets.bottom < 0) {
        log("input: negative safe-area insets ignored");
        return;
    }
    insets_ = insets;
}

// Clamps on reading, so size and insets may be set in either order. With a side of 1080 each inset
// is at most 539, leaving at least 2 pixels.
ScreenInsets Input::safe_insets() const {
    // A cut-out wider than half the screen is a platform's mistake: keep a middle.
    auto keep = [](int inset, int side) { return std::min(inset, std::max(0, side / 2 - 1)); };
    return {keep(insets_.left, screen_width_), keep(insets_.top, screen_height_), keep(insets_.right, screen_width_),
            keep(insets_.bottom, screen_height_)};
}

// Held keys are forgotten without a release edge, and a later key_up for one does nothing. Mouse
// position, screen size and insets stay.
void Input::reset() {
    pending_.clear();
    touches_.clear();
    view_.clear();
    held_.clear();
    pressed_.clear();
    released_.clear();
}

Input::TouchState* Input::find_touch(int id) {
    for (auto& t : touches_)
        if (t.touch.id == id) return &t;
    return nullptr;
}

const Input::TouchState* Input::find_touch(int id) const {
    return const_cast<Input*>(this)->find_touch(id);
}

// Returns true when the event is used up, also when it is dropped, and false when it must wait for
// the next sample. No touch is ever both began_now and ended_now.
bool Input::apply(const Event& e) {
    switch (e.kind) {
        case EventKind::TouchDown: {
            TouchState* t = find_touch(e.id);
            if (!t) {
                TouchState s;
                s.touch = {e.id, e.position, vec2(0.f), TouchPhase::Began};
                s.sampled_from = e.position;
                s.began_now = true;
                touches_.push_back(s);
                return true;
            }
            if (t->began_now) {  // a repeated down: the touch just moved
                t->touch.position = e.position;
                return true;
            }
            // The touch went up already this frame, or its up was never seen:
            // end it now and begin the new one on the next frame.
            t->ended_now = true;
            return false;
        }
        case EventKind::TouchMove: {
            TouchState* t = find_touch(e.id);
            // A move for an unknown or ended touch is dropped.
            if (t && !t->ended_now) t->touch.position = e.position;
            return true;
        }
        case EventKind::TouchUp: {
            TouchState* t = find_touch(e.id);
            if (!t || t->ended_now) return true;
            if (t->began_now) return false;  // a tap: Began now, Ended next frame
            // The last stretch of movement still counts in the delta of the Ended frame.
            t->touch.position = e.position;
            t->ended_now = true;
            return true;
        }
        case EventKind::KeyDown:
            if (released_.count(e.key)) return false;
            // Key repeat while held makes no new press, since insert reports the key as already
            // there.
            if (held_.insert(e.key).second) pressed_.insert(e.key);
            return true;
        case EventKind::KeyUp:
            if (pressed_.count(e.key)) return false;
            if (held_.erase(e.key)) released_.insert(e.key);
            return true;
    }
    return true;
}

void Input::sample() {
    // Ended touches must go before the queue runs, or a waiting down with the same id would find
    // the old touch and wait again.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const TouchState& t) { return t.ended_now; }),
                   touches_.end());
    for (auto& t : touches_) {
        // The delta is measured from here, so several moves in one frame add up: 10 to 14 to 20
        // gives 10.
        t.sampled_from = t.touch.position;
        t.began_now = false;
    }
    pressed_.clear();
    released_.clear();

    // Once an event of a touch or key waits, the later ones of the same touch
    // or key wait behind it, so their order survives.
    std::vector<Event> waiting;
    std::vector<int> waiting_touches;
    std::set<std::string, std::less<>> waiting_keys;
    for (auto& e : pending_) {
        bool is_key = e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp;
        bool blocked = is_key ? waiting_keys.count(e.key) > 0
                              : std::find(waiting_touches.begin(), waiting_touches.end(), e.id) != waiting_touches.end();
        // Down, up, down of one key in a single frame: the press shows now, the release next
        // frame, the second press the frame after. Without blocking, the second down would be
        // swallowed as a repeat and the key would end up released.
        if (!blocked && apply(e)) continue;
        waiting.push_back(e);
        if (is_key) waiting_keys.insert(e.key);
        else waiting_touches.push_back(e.id);
    }
    // Waiting events now stand ahead of whatever is queued next, which keeps arrival order.
    pending_ = std::move(waiting);

    for (auto& t : touches_) {
        Touch& touch = t.touch;
        touch.delta_position = t.began_now ? vec2(0.f) : touch.position - t.sampled_from;
        if (t.began_now) touch.phase = TouchPhase::Began;
        else if (t.ended_now) touch.phase = TouchPhase::Ended;
        else touch.phase = touch.delta_position != vec2(0.f) ? TouchPhase::Moved : TouchPhase::Stationary;
        // Keeps its last value after touch 0 is gone.
        if (touch.id == 0) mouse_position_ = touch.position;
    }
    rebuild_view();
}

void Input::rebuild_view() {
    view_.clear();
    for (auto& t : touches_) view_.push_back(t.touch);
}

int Input::touch_count() const { return static_cast<int>(view_.size()); }

// A bad index is logged and yields a shared placeholder with id -1. Other references point into
// the view, which the next sample() or reset() rebuilds or clears, so copy a touch to keep it.
const Touch& Input::touch(int index) const {
    if (index < 0 || index >= touch_count()) {
        static const Touch none{-1, vec2(0.f), vec2(0.f), TouchPhase::Canceled};
        log("input: no touch at index " + std::to_string(index) + " (" + std::to_string(touch_count()) + " down)");
        return none;
    }
    return view_[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() const { return view_; }

bool Input::get_key(std::string_view key) const { return has_key(held_, key); }
bool Input::get_key_down(std::string_view key) const { return has_key(pressed_, key); }
bool Input::get_key_up(std::string_view key) const { return has_key(released_, key); }

vec2 Input::mouse_position() const { return mouse_position_; }

// Already false on the frame of the release, when get_mouse_button_up is true. Buttons other than
// 0 always read as not pressed.
bool Input::get_mouse_button(int button) const {
    const TouchState* t = button == 0 ? find_touch(0) : nullptr;
    return t && !t->ended_now;
}

bool Input::get_mouse_button_down(int button) const {
    const TouchState* t = button == 0 ? find_touch(0) : nullptr;
    return t && t->began_now;
}

bool Input::get_mouse_button_up(int button) const {
    const TouchState* t = button == 0 ? find_touch(0) : nullptr;
    return t && t->ended_now;
}

int Input::screen_width() const { return screen_width_; }
int Input::screen_height() const { return screen_height_; }

}  // namespace engine
