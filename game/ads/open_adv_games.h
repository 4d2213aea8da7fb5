#pragma once
// Opens the store page of a package identifier.
#include <string>

#include "engine/core/object.h"

namespace game {

class open_adv_games : public engine::Component {
public:
    // The Google Play details page of `pkg_id` (the "store_details_page" setting
    // followed by the package) on every platform this game runs on.
    void open_link(std::string pkg_id);
};

}  // namespace game
