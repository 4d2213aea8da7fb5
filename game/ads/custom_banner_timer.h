#pragma once
// The house banner: a strip with a catalogue game's icon and name, changing
// every 3 seconds, shown while the network banner is not on screen.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/ads/get_data_from_server.h"

namespace game {

class custom_banner_timer : public engine::Component {
public:
    engine::Ref<engine::GameObject> banner_obj;  // the banner's root (not this object)
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Text> game_name;
    std::vector<Picture> game_images = std::vector<Picture>(6);
    std::vector<std::string> game_names = std::vector<std::string>(6);
    std::vector<std::string> games_links = std::vector<std::string>(6);
    int rand = 0;
    engine::Ref<Get_Data_From_Server> server_script;

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void on_btn_banner();
    void close_btn_banner();
    void open_link();
    void disable_all();

private:
    engine::Routine rotate();
    void hide_root();
    int show_sub_ = 0;
    int hide_sub_ = 0;
};

}  // namespace game
