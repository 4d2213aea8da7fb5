#pragma once
// The zoom button's picture tells what a tap does next: a zoom-in glass at normal
// view, a zoom-out glass through the scope (with their pressed and disabled parts).
#include <string>

#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace game {

class zoom_icon : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    std::string zoom_in = "hud_icons:zoom_in", zoom_out = "hud_icons:zoom_out";  // each with _pressed and _disabled

    void update() override;
};

}  // namespace game
