#include "game/enemies/positions/point_draw.h"

#include "engine/core/random.h"

namespace game {

int draw_next_point(int count, int current) {
    if (count <= 0) return -1;
    // With one point the draw always gives 0, with two always 1.
    if (count <= 2 && current == count - 1) return -1;
    int i = current;
    while (i == current) {
        i = engine::random::range(1, count);
        if (i >= count) i = 0;
    }
    return i;
}

}  // namespace game
