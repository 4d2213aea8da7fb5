#pragma once
// Subtitles of the radio lines at the bottom of the HUD: each line the voice
// player starts shows, in the selected language, for as long as it sounds.
// Off when the profile's "subtitles" setting is 0.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

// The profile's "subtitles" setting (on unless set to 0).
bool subtitles_enabled();

class voice_subtitles : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;  // shown while a subtitle is up
    engine::Ref<engine::Text> label;
    float linger = 0.4f;  // seconds a subtitle stays after its line ends
    int max_lines = 2;

    // Text key of a clip's subtitle.
    static std::string key_of(std::string_view clip) { return "sub_" + std::string(clip); }

    void start() override;
    void update() override;
    // A voice line called `clip` has started.
    void show_subtitle(std::string clip);

private:
    struct Line {
        std::string text;
        double until = 0;  // real time
    };
    void refresh();
    std::vector<Line> lines_;
};

}  // namespace game
