#pragma once
// Reports a level completed when it is at least the highest unlocked level.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/ads/get_data_from_server.h"

namespace game {

class level_complete_analytics : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;
    void start() override;
    void push_level_complete_data(int level_no);
};

}  // namespace game
