#pragma once
// Keeps the house banner and the network banner from showing together: the
// house banner fills the place until the network banner is on screen.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/platform/ads_mediation.h"

namespace game {

class BannerManager : public engine::Component {
public:
    // The single manager, on a persistent object "Banner Manager" made on first use.
    static BannerManager* Instance();
    // The house banners currently enabled listen here.
    static engine::CallbackList On_Show_Custom_Banner;
    static engine::CallbackList On_Hide_Custom_Banner;

    // Starts the house banner and asks for the network banner, unless the
    // network banner shows or is being fetched.
    void Show_Banner();
    // Stops the house banner and hides the network banner.
    void Hide_Banner();

private:
    engine::Routine WaitForBanner();
    std::uint64_t waiting_ = 0;
};

}  // namespace game
