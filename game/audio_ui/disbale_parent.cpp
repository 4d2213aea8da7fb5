/*
 * Detaches the object by giving it a null parent in start.
 */
#include "game/audio_ui/disbale_parent.h"

namespace game {

void disbale_parent::start() { transform().set_parent(nullptr, true); }

VARNOK_REGISTER(disbale_parent) {}

}  // namespace game
