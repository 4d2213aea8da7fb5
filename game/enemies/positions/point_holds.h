#pragma once
// One "held" flag per point of a set; a point is free while its flag is false.
#include <vector>

#include "engine/core/random.h"

namespace game {

inline bool point_is_free(const std::vector<bool>& held, int i) {
    return i >= 0 && i < static_cast<int>(held.size()) && !held[static_cast<std::size_t>(i)];
}

inline void set_point_held(std::vector<bool>& held, int i, bool value) {
    if (i >= 0 && i < static_cast<int>(held.size())) held[static_cast<std::size_t>(i)] = value;
}

// Whether any point is free; draws nothing, so a caller can ask before its own draw.
inline bool any_point_free(const std::vector<bool>& held) {
    for (bool h : held)
        if (!h) return true;
    return false;
}

// Draws random points until a free one comes up; -1 when every point is held
// (the draw would never end).
inline int draw_free_point(const std::vector<bool>& held) {
    if (!any_point_free(held)) return -1;
    const int n = static_cast<int>(held.size());
    int i = engine::random::range(0, n);
    while (held[static_cast<std::size_t>(i)]) i = engine::random::range(0, n);
    return i;
}

// Moves a soldier from held point `recieve` (-1 for none) to a different free
// point: the old point stays held during the draw. Returns the new point, or -1
// (nothing changed) when every point is held.
inline int move_to_new_point(std::vector<bool>& held, int recieve) {
    const int i = draw_free_point(held);
    if (i < 0) return -1;
    set_point_held(held, recieve, false);
    set_point_held(held, i, true);
    return i;
}

}  // namespace game
