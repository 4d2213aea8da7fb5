#pragma once
// A headless run as the shells start one, on a scene and level of the real
// content, with its profile in a scratch folder.
#include <filesystem>
#include <memory>
#include <string>

#include "app/shell.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace app::shell_test {

// Starts the run; empty (with the error in `error`) when it does not begin.
inline std::unique_ptr<Run> start_run(engine::World& world, const std::string& scene, int level,
                                      const std::filesystem::path& dir, std::string& error) {
    Options o;
    o.headless = true;
    o.scene = scene;
    o.level = level;
    o.seed = 3;
    o.profile = (dir / "profile.db").string();
    engine::set_log_quiet(true);
    auto run = std::make_unique<Run>(o);
    if (!run->begin(world, error)) return nullptr;
    return run;
}

}  // namespace app::shell_test
