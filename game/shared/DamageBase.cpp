/*
 * Registers the base through the same describe() that derived classes use.
 */
#include "game/shared/DamageBase.h"

namespace game {

VARNOK_REGISTER(DamageBase) { DamageBase::describe(reg); }

}  // namespace game
