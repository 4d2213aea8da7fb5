/*
 * Recounts the tagged enemies at intervals and rewrites the label only when the total changes.
 */
#include "game/session/enemies_left.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"

namespace game {

void enemies_left::update() {
    // std::max prevents a modulo by zero. With 10, frames 0, 10 and 20 count.
    if (frame_++ % std::max(1, every_frames) != 0 && count_ >= 0) return;
    auto& w = engine::world();
    const int n = w.count_with_tag(tags::enemy_soldier) + w.count_with_tag(tags::Enemy);
    // count_ starts at -1, so even a first total of 0 gets written.
    if (n == count_) return;
    count_ = n;
    if (text) text->text = local::number(n);
}

VARNOK_REGISTER(enemies_left) {
    reg.field("text", &enemies_left::text).field("every_frames", &enemies_left::every_frames);
}

}  // namespace game
