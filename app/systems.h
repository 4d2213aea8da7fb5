#pragma once
// The engine systems every shell runs, in frame order, and the game's hooks.
#include <memory>

namespace engine {
class World;
class AudioMixer;
}  // namespace engine

namespace app {
struct Options;

class EngineSystems {
public:
    EngineSystems(engine::World& world, const Options& options);
    ~EngineSystems();
    EngineSystems(const EngineSystems&) = delete;
    EngineSystems& operator=(const EngineSystems&) = delete;
    engine::AudioMixer& audio();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The session level number the gameplay scene will play.
void set_session_level(int level);

}  // namespace app
