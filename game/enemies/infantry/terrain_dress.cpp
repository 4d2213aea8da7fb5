#include "game/enemies/infantry/terrain_dress.h"

#include "engine/core/registry.h"
#include "game/session/array_start_pos.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

void terrain_dress::start() {
    const auto* level = tagged_component<array_start_pos>(tags::env);
    if (!level) return;  // no level (a menu, a test range): the model's own colours
    game_object().transform().root().send_message(msg::texture_is, static_cast<int>(level->env), false);
}

VARNOK_REGISTER(terrain_dress) {}

}  // namespace game
