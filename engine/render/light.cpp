#include "engine/render/light.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Light*>& lights() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light::Light() { lights().push_back(this); }

Light::~Light() { std::erase(lights(), this); }

Light* Light::main_directional() {
    Light* best = nullptr;
    for (auto* l : lights()) {
        if (l->type != LightType::directional || !l->awoken() || !l->is_active_and_enabled()) continue;
        if (!best || l->serial() < best->serial()) best = l;
    }
    return best;
}

VARNOK_REGISTER(Light) {
    // "type" names the component in scene data, so the kind of light is "light_type".
    reg.field("light_type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace engine
