#pragma once
// The top-new-games button: opens one link of the top-new-games list at random.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/ads/get_data_from_server.h"

namespace game {

class Top_new_games : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;

    void start() override;
    void open_top_new_game();
};

}  // namespace game
