#include "game/enemies/class_of_trans.h"

namespace game {

VARNOK_REGISTER(class_of_trans) { reg.field("trasn", &class_of_trans::trasn); }

}  // namespace game
