#pragma once
// The music and sound on/off switches of the settings: picture and caption
// follow the saved "Music" or "Sound" state.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class sprite_switch : public engine::Component {
public:
    std::string image_1;  // sound or music on
    std::string image_2;  // muted
    engine::Ref<engine::Image> image_com;
    engine::Ref<engine::Text> text;

    void start() override;
    void sprite_swap();   // after music was toggled
    void sprite_swap2();  // after sound was toggled

private:
    void apply(bool muted);
};

}  // namespace game
