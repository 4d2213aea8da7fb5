#pragma once
// The boot scene's loading bar: fills over a fixed time of game time, then
// lets the main menu, already loading in the background, in.
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace game {

class preloadingscene;

class fake_loading : public engine::Component {
public:
    float timeToLoad = 5.0f;  // the duration; after enabling, the time elapsed
    engine::Ref<engine::Image> buttonToLoad;
    bool canRun = true;
    float originalTime = 0.f;
    engine::Ref<preloadingscene> preloadingscene_script;

    void on_enable() override;
    void update() override;
};

}  // namespace game
