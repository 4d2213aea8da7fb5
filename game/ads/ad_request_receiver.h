#pragma once
// Sits on the ads object and takes the banner and interstitial requests other
// rooms send it by message (the HUD, the menus), so they need not know how the
// banner manager or the ad requests are built.
#include <string>

#include "engine/core/object.h"

namespace game {

class ad_request_receiver : public engine::Component {
public:
    void Show_Banner();
    void Hide_Banner();
    void show_ad_without_date_checker(std::string ad_is);
    void show_ad_with_date_checker(std::string ad_is);
};

}  // namespace game
