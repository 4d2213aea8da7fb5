#pragma once
// The small health bar above a soldier: its foreground shrinks toward the left
// as health falls.
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace game {

class health_bar_controller : public engine::Component {
public:
    engine::Ref<engine::GameObject> fg_object;
    engine::Ref<engine::Image> fg_image_bar;

    void awake() override;
    void change_health(int health);
};

}  // namespace game
