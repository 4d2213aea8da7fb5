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
    reg.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace engine
