#pragma once
// What the player's round throws up where it strikes, by the surface it strikes:
// the effect of that surface (dust, snow, a splash, sparks, chips, blood) facing
// back off the surface, and its sound at the point. The surfaces, their effects
// and their sounds are three lists in the same order; the first surface is the
// one used when the struck object names none.
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/object.h"

namespace game {

class bullet_impact : public engine::Component {
public:
    std::vector<std::string> surfaces;
    std::vector<engine::TemplateRef> effects;
    std::vector<engine::ClipRef> sounds;
    float volume = 0.9f;

    // Shows the strike on `struck` at `point`, whose surface faces along `normal`.
    void strike(const engine::GameObject& struck, engine::vec3 point, engine::vec3 normal);
    // The surface a strike on `struck` at `point` shows (a round under water splashes).
    std::string surface_at(const engine::GameObject& struck, const engine::vec3& point) const;
};

}  // namespace game
