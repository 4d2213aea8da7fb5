#pragma once
// The loading screen: loads a scene in the background with activation held,
// shows the progress, holds at 99 % for a few frames, then lets the scene in.
// Its caption animates "LOADING" with one to three dots.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

class loading_text : public engine::Component {
public:
    engine::Ref<engine::Text> loading_string;
    std::vector<engine::Ref<engine::GameObject>> objs;
    engine::Ref<engine::Text> percentage_loaded;
    engine::Ref<engine::Image> loading_bar;
    engine::Ref<engine::Image> loading_bar_bg;

    int changer = 0;
    int looper = 0;
    bool loaded = false;
    bool next_pressed = false;
    int counter = 0;  // frames held at 99 %; kept for the object's life

    void on_enable() override;
    void update() override;

    void start_loading(std::string scene);
    void start_loading_loaded();
    void onlick_next_pressed();

private:
    engine::Routine load_routine(std::string scene);
};

}  // namespace game
