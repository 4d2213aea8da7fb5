#pragma once
// The house interstitial: a full-screen catalogue picture that opens its store
// link when tapped, shown when the ads layer has no network interstitial.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/raw_image.h"
#include "game/ads/get_data_from_server.h"
#include "game/shared/play_state.h"

namespace game {

class Custom_Interstitial : public engine::Component {
public:
    engine::Ref<engine::GameObject> TimerImageObj;  // optional countdown
    engine::Ref<engine::RawImage> inst_bg;          // its object is the panel
    std::vector<Picture> inst_images = std::vector<Picture>(5);
    std::vector<std::string> links = std::vector<std::string>(5);
    engine::Ref<Get_Data_From_Server> server_obj;
    int random_number_for_links = 0;
    // True while the house interstitial is up; UI motion freezes meanwhile.
    static inline bool& custom_ins_started = play::house_interstitial_up;

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;

    void Show_Custom_Interstitial();
    void open_game();
    void open_privacy();
    void UI_Close_btn();
    void close_btn();
    void Hide_Banner();
    void Show_Banner();

private:
    void hide_panel();
    int subscription_ = 0;
};

}  // namespace game
