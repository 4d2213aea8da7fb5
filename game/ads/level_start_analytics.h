#pragma once
// Reports the first start of each new level, in the order of play, once per installation.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/ads/get_data_from_server.h"

namespace game {

class level_Start_analytics : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;
    void start() override;
};

}  // namespace game
