#pragma once
// Where spatial sounds are heard from: the first enabled listener on an active
// object (usually on the main camera).
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;
};

namespace detail {
// Every live listener, in creation order.
const std::vector<AudioListener*>& audio_listeners();
}  // namespace detail

}  // namespace engine
