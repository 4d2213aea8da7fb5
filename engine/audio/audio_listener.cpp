/*
 * Keeps the list of live listeners: each adds itself on construction and leaves on destruction,
 * and the mixer searches the list in creation order.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<AudioListener*>& listeners() {
    static std::vector<AudioListener*> list;
    return list;
}
}  // namespace

const std::vector<AudioListener*>& detail::audio_listeners() { return listeners(); }

AudioListener::AudioListener() { listeners().push_back(this); }

AudioListener::~AudioListener() {
    auto& list = listeners();
    list.erase(std::find(list.begin(), list.end(), this));
}

VARNOK_REGISTER(AudioListener) {}

}  // namespace engine
