/*
 * Detaches the object from its parent once, when it starts.
 */
#include "game/audio_ui/remove_parent.h"

namespace game {

void remove_parent::start() { transform().set_parent(nullptr, true); }

VARNOK_REGISTER(remove_parent) {}

}  // namespace game
