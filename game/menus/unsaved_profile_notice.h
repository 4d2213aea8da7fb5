#pragma once
// Tells the player when this run's progress will not be saved (the profile
// could not be used: read-only, a full disk, another copy of the game on it):
// at start it opens its panel and writes the reason into it.
#include "engine/core/object.h"

namespace game {

class unsaved_profile_notice : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;   // opened when the progress is not saved
    engine::Ref<engine::GameObject> reason;  // its Text gets the store's reason

    void start() override;
    void close_notice();
};

}  // namespace game
