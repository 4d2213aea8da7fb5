#pragma once
// Lights. The renderer uses one directional light (the first enabled one) plus
// the scene's ambient colour; it shines along its object's forward axis.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace engine {

enum class LightType { directional, point, spot };

template <>
struct EnumNames<LightType> {
    static constexpr const char* const kNames[] = {"directional", "point", "spot"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

class Light : public Component {
public:
    LightType type = LightType::directional;
    vec4 color{1.f, 0.96f, 0.84f, 1.f};
    float intensity = 1.f;

    Light();
    ~Light() override;

    // The first enabled directional light of an active object (creation order); null if none.
    static Light* main_directional();
};

}  // namespace engine
