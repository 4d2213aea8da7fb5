#pragma once
// Reports each ad shown, by kind, as an analytics event; sits on the ads
// object, and hears the "unity" network's shown ads from the ads layer.
#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/ads/get_data_from_server.h"

namespace game {

// Sends `suffix` after the account code with one integer parameter; false
// (nothing sent) when no catalogue downloader is found.
bool send_account_event(engine::Ref<Get_Data_From_Server>& server_script, const std::string& suffix,
                        const std::string& parameter, int value);

class Ads_Count_Analytics : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;

    void awake() override;
    void on_destroy() override;
    // "admob", "unity", "home" or "reward"; any other kind sends nothing.
    void Push_Ad_Data(std::string kind);

private:
    bool listening_ = false;
};

}  // namespace game
