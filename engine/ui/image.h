#pragma once
// A sprite (or a plain colour) stretched over its rect, optionally filled only
// in part: from one edge (horizontal, vertical) or as a clock sweep (radial360).
// A sprite may be a part of an atlas ("ATLAS:PART", see get_sprite_region). With
// a button on the same object, pressed_sprite shows while it is held and
// disabled_sprite while it is not interactable, in place of the darkening tint.
#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class FillMethod { none, horizontal, vertical, radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr const char* const kNames[] = {"none", "horizontal", "vertical", "radial360"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

class Image : public Graphic {
public:
    std::string sprite;  // content/sprites/NAME.png or .json; "" = the colour alone
    std::string pressed_sprite;   // "" = the sprite, darkened
    std::string disabled_sprite;  // "" = the sprite, darkened and faded
    float fill_amount = 1.f;
    FillMethod fill_method = FillMethod::none;
    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
    // radial360: where the sweep starts, 0 bottom, 1 right, 2 top, 3 left.
    int fill_origin = 0;
    bool fill_clockwise = true;

    const std::shared_ptr<const TextureData>& sprite_data() const;
    // The sprite drawn now (by the button's state) and its uv box.
    const SpriteRegion& region() const;
    void build(DrawList& list, const UiLayout& layout, const vec4& tint) const override;

private:
    // The state sprite that replaces `sprite` now, or null.
    const std::string* state_sprite() const;

    mutable std::string resolved_;
    mutable SpriteRegion region_;
    mutable bool resolved_once_ = false;
};

}  // namespace engine
