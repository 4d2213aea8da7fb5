#pragma once
// Hooks the preference store into the frame: each frame's writes go to
// storage as one batch at the end of the frame.
#include "engine/core/world.h"
#include "engine/platform/prefs.h"

namespace engine {

class PrefsFrameSystem final : public System {
public:
    void end_frame() override { prefs().end_frame(); }
};

}  // namespace engine
