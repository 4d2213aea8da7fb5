#pragma once
// Turns the single gameplay scene into the chosen level: places the level's
// layout and starting enemies, freezes the world behind the start panel, and
// starts play when the start button is pressed.
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class InGameGUI;
class array_start_pos;

class game_starter : public engine::Component {
public:
    // The soldier spawn cursor, shared with the wave spawner.
    static int enemy_position;
    // Alternates at every gameplay scene start of a run (the custom interstitial).
    static bool toggle;

    std::vector<engine::Ref<engine::GameObject>> env;  // terrain variants
    std::vector<engine::TemplateRef> env_array;        // level layouts by level number
    std::vector<engine::Ref<engine::GameObject>> env_array_pos;
    std::vector<engine::TemplateRef> prefabs_enemy_objs;  // 0 = infantry soldier
    engine::TemplateRef Tut_Enemy;
    engine::Ref<engine::Text> level_show_text;
    engine::Ref<engine::GameObject> start_panel;
    std::vector<engine::Ref<engine::GameObject>> start_objs;
    engine::Ref<engine::GameObject> Tutorial;
    bool play_it_is = false;  // play the scene as built, without level set-up

    bool is_game_started = false;
    int level_no = 0;
    engine::Ref<InGameGUI> gui_script;
    engine::Ref<engine::GameObject> ads_obj;
    bool once_called = false;

    void awake() override;
    void on_enable() override;
    void start() override;
    void start_the_game();

private:
    void place_starting_enemies(array_start_pos& environment);
};

}  // namespace game
