#include "game/session/tutorial.h"

namespace game {

bool tutorial::is_tut_running = false;
bool tutorial::tut_heli = false;

VARNOK_REGISTER(tutorial) {}

}  // namespace game
