#pragma once
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

// The subtitles setting in the settings panel: a button toggles it and its
// label shows "YES" or "NO".
class subtitles_switch : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void start() override;
    void toggle_subtitles();

private:
    void show();
};

}  // namespace game
