#pragma once
// One clip of a list, chosen uniformly, played once at a point.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"

namespace game {

inline void play_random_clip_at(const std::vector<engine::ClipRef>& clips, const engine::vec3& at) {
    if (clips.empty()) return;
    const int i = engine::random::range(0, static_cast<int>(clips.size()));
    engine::play_clip_at_point(clips[static_cast<std::size_t>(i)], at);
}

}  // namespace game
