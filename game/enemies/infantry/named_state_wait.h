#pragma once
// Waiting for a named animator state to start and then to end, the way the
// second-kind and attacking soldiers sequence their animations.
#include <string>

#include "engine/anim/animator.h"

namespace game {

struct named_state_wait {
    enum class Seen { nothing, started, ended };

    std::string current_state_name;
    bool waiting_end_state = false;
    bool wait_for_anim_start = false;

    // A new wait replaces the old one.
    void wait_for(std::string state) {
        current_state_name = std::move(state);
        wait_for_anim_start = waiting_end_state = true;
    }
    // Once per frame: reports the frame in which the state is seen to start, and
    // the one in which it is seen to end (the wait is then over).
    Seen step(const engine::Animator* anim) {
        if (!waiting_end_state || !anim) return Seen::nothing;
        const auto& state = anim->current_state();
        if (wait_for_anim_start) {
            if (!state.is_name(current_state_name)) return Seen::nothing;
            wait_for_anim_start = false;
            return Seen::started;
        }
        if (state.is_name(current_state_name)) return Seen::nothing;
        waiting_end_state = false;
        return Seen::ended;
    }
};

}  // namespace game
