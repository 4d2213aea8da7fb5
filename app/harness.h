#pragma once
// What the desktop and headless runners put around a run, and the phone's
// library leaves out: the autoplay bot, the input script and the event log
// (with the run's summary line), as the run's hooks.
#include <memory>
#include <string>

#include "app/shell.h"

namespace app {

class Harness final : public RunHooks {
public:
    Harness();
    ~Harness() override;
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The bot plays from the gameplay scene of its first level, so it sets the
    // level and the scene when none is given.
    void prepare(Options& options) override;
    // The event log with its eyes on the log lines, and the script.
    bool open(engine::World& world, const Options& options, std::string& error) override;
    // The event log writes each frame just ahead of the profile.
    void loaded(engine::World& world) override;
    // Script actions due now, then the bot's hand.
    void before_frame(engine::World& world, long long frame) override;
    // The bot has played its last level.
    bool finished() const override;
    bool log_failed() const override;
    bool bot_lost() const override;
    // The summary line (and with --texture-memory what the models' pictures take);
    // the event log leaves the world.
    void end(engine::World& world, long long frames) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
