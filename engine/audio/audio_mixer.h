#pragma once
// The logical mixer: a frame system that advances every voice of every source
// by the real frame time (time scale does not touch sound) and, when an output
// is attached, feeds the voices to it at the end of the frame.
//
//   engine::AudioMixer mixer;                       // no device: silent mixing
//   engine::AudioMixer mixer(engine::AudioDevice::Open);  // desktop shell
//   world.add_system(&mixer, 100);
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

// One voice as an output should render it this frame.
struct VoiceFeed {
    std::uint64_t id = 0;
    AudioClipPtr clip;
    double time = 0;          // seconds into the clip
    std::uint32_t seeks = 0;  // changes when `time` jumped
    float gain = 1.f;         // volume, mute, bus and distance applied
    float pitch = 1.f;        // 0: hold
    bool loop = false;
    bool paused = false;
    bool spatial = false;     // placed at `position`; otherwise heard head-on
    vec3 position{0.f};       // world space (the engine's left-handed frame)
    AudioBus bus = AudioBus::sound;
};

struct ListenerFeed {
    vec3 position{0.f};
    quat rotation{1.f, 0.f, 0.f, 0.f};
};

// Where mixed voices go (a sound device, or a test's recorder).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Every voice that exists this frame; a voice missing from the list has ended.
    virtual void submit(const ListenerFeed& listener, const std::vector<VoiceFeed>& voices) = 0;
    // Holds every voice where it is, or lets them go on (the app left or came back).
    virtual void set_paused(bool) {}
};

enum class AudioDevice {
    None,  // never opens a device (headless shell, tests)
    Open,  // the default device; without one, a log line and silent mixing
};

class AudioMixer : public System {
public:
    explicit AudioMixer(AudioDevice device = AudioDevice::None);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool has_output() const { return output_ != nullptr; }
    void set_output(std::unique_ptr<AudioOutput> output);
    // The device falls silent while the app is in the background; voices keep
    // their places, and no frame is mixed meanwhile.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    void begin_frame() override;  // advance by the real time since the last frame
    void end_frame() override;    // feed the output

    // The voices as they sound now, for the listener found now.
    void collect(ListenerFeed& listener, std::vector<VoiceFeed>& voices) const;

private:
    std::unique_ptr<AudioOutput> output_;
    const World* world_ = nullptr;
    double last_realtime_ = 0;
    ListenerFeed listener_;
    std::vector<VoiceFeed> feed_;
    bool paused_ = false;
};

}  // namespace engine
