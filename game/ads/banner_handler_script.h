#pragma once
// Lets a panel show or hide the house banner when the panel opens.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/ads/custom_banner_timer.h"

namespace game {

class BannerHandlerScript : public engine::Component {
public:
    bool hideOnThisPanel = false;
    engine::Ref<custom_banner_timer> banner_script;  // found by tag when not set

    void on_enable() override;
};

}  // namespace game
