#pragma once
// What the phone does to a running game, in one place for every shell: the
// Android entry point calls these on SDL's app events and the back key, the
// desktop window on the same events (and Escape as the back key), tests call
// them directly.
namespace engine {
class World;
class AudioMixer;
}  // namespace engine

namespace app {

// What a window passes on besides input: the app's comings and goings.
class AppEvents {
public:
    virtual ~AppEvents() = default;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool paused() const = 0;
    virtual bool step(float real_dt) = 0;
    virtual void low_memory() = 0;
    virtual void back_key() = 0;
};

class Lifecycle final : public AppEvents {
public:
    // `audio` may be null (a run without a mixer).
    Lifecycle(engine::World& world, engine::AudioMixer* audio);

    // The activity went to the background: game time stops (no frame is
    // stepped), the sound device falls silent, the profile is committed.
    void pause() override;
    // Back in the foreground: sound goes on; the time away is not game time.
    void resume() override;
    bool paused() const override { return paused_; }

    // One frame of `real_dt` seconds unless paused; the first frame after a
    // resume counts one nominal frame instead of the time spent away.
    // Returns whether a frame was stepped.
    bool step(float real_dt) override;

    // Low memory: releases sounds and templates nothing holds; they are read
    // again when next needed.
    void low_memory() override;

    // The back key: the pause button in a level (resume when paused), the exit
    // prompt in the main menu (quit when the prompt is already up).
    void back_key() override;

private:
    engine::World& world_;
    engine::AudioMixer* audio_;
    bool paused_ = false;
    bool just_resumed_ = false;
};

}  // namespace app
