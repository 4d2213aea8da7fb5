#pragma once
// Draws the ads layer's network ads (interstitials, rewarded videos) as a
// full-screen panel on the ads object, until the player closes it or the
// "ads_close_after_ms" setting's real time has passed.
#include <functional>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

class network_ad_panel : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> title;

    void awake() override;
    void on_destroy() override;
    // The panel's close button.
    void close_network_ad();

private:
    engine::Routine close_later(float seconds);
    std::function<void()> done_;
    std::uint64_t timer_ = 0;
    bool presenting_ = false;
};

}  // namespace game
