#pragma once
// Reports each failure of the first five levels with the failures counted before it.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/ads/get_data_from_server.h"

namespace game {

class Level_Fail_Analytics : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;
    void start() override;
};

}  // namespace game
