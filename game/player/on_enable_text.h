#pragma once
// A UI-text pop-up: plays its clip each time it is shown, then hides itself.
#include <string>

#include "engine/core/object.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

namespace game {

class on_enable_text : public engine::Component {
public:
    std::string anim_name = "fired_anim_1";
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::Text> text_field;

    void awake() override;
    void on_enable() override;
    void set_added_text(int text_to_show);
};

}  // namespace game
