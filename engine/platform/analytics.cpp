#include "engine/platform/analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"

namespace engine {

void Analytics::custom_event(std::string_view name, const std::map<std::string, int, std::less<>>& params) {
    nlohmann::json p = nlohmann::json::object();
    for (auto& [k, v] : params) p[k] = v;
    nlohmann::json line = {{"event", std::string(name)}, {"params", p}};
    if (World::exists()) line["frame"] = World::current().time().frame_count;
    if (!file_.empty()) {
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        std::ofstream out(file_, std::ios::app);
        if (out) out << line.dump() << '\n';
        else log("analytics: cannot append to " + file_.string());
    }
    if (World::exists())
        World::current().emit_with("analytics", [&]() -> nlohmann::json {
            return {{"event", std::string(name)}, {"params", p}};
        });
    std::string endpoint = settings().get_text("analytics_endpoint");
    // The service's answer is not looked at; the request only has to leave. It
    // goes as every request does: a "web" event, and not at all while offline.
    if (!endpoint.empty()) web_post(endpoint, line.dump(), "application/json");
}

Analytics& analytics() {
    static Analytics instance;
    return instance;
}

}  // namespace engine
