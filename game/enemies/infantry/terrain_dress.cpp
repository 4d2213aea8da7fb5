#include "game/enemies/infantry/terrain_dress.h"

#include "engine/core/registry.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/session/array_start_pos.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

std::string terrain_dress::for_kind(const std::vector<std::string>& textures, int kind) {
    if (kind < 0 || kind >= static_cast<int>(textures.size())) return "";
    return textures[static_cast<std::size_t>(kind)];
}

void terrain_dress::start() {
    const auto* level = tagged_component<array_start_pos>(tags::env);
    if (!level) return;  // no level (a menu, a test range): the model's own colours
    std::string picture = for_kind(textures, static_cast<int>(level->env));
    if (picture.empty()) return;
    for (auto* body : game_object().get_components_in_children<engine::SkinnedMeshRenderer>()) body->texture = picture;
}

VARNOK_REGISTER(terrain_dress) { reg.field("textures", &terrain_dress::textures); }

}  // namespace game
