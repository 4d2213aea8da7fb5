/*
 * Declares the icon ad's component, whose three arrays are read with one shared index.
 */
#pragma once
// The icon ad: a catalogue game's icon and name, changing every 3 seconds.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/ads/get_data_from_server.h"

namespace game {

class native_icon_ad : public engine::Component {
public:
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Text> game_name;
    // Six entries give indexes 0 to 5, of which 1 to 5 are drawn. The three arrays must stay
    // aligned, as one index picks picture, name and link.
    std::vector<Picture> game_images = std::vector<Picture>(6);
    std::vector<std::string> game_names = std::vector<std::string>(6);
    std::vector<std::string> games_links = std::vector<std::string>(6);
    engine::Ref<Get_Data_From_Server> server_script;
    // Index of the game on show; 0 until the routine first draws.
    int rand = 0;

    void on_enable() override;
    // Ends the endless rotate loop; otherwise each new enabling would add another one.
    void on_disable() override { stop_all_routines(); }

    void open_link();
    void open_sponsored_link();

private:
    engine::Routine rotate();
};

}  // namespace game
