#pragma once
// Decoded sound: 16-bit PCM, mono or stereo, interleaved, with its sample rate.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` holds frames x channels values; channels is 1 or 2.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sample_rate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sample_rate() const { return sample_rate_; }
    // Samples per channel.
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(length_seconds()); }
    double length_seconds() const { return static_cast<double>(frames()) / sample_rate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int sample_rate_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A clip from PCM in memory; null with `error` set when the layout is not one we play.
AudioClipPtr make_audio_clip(std::string name, std::vector<std::int16_t> samples, int channels, int sample_rate,
                             std::string& error);
// RIFF WAVE, PCM 8 or 16 bits, mono or stereo; null with `error` set otherwise.
AudioClipPtr decode_wav(std::string name, std::span<const std::uint8_t> bytes, std::string& error);
// Ogg Vorbis, mono or stereo; null with `error` set otherwise.
AudioClipPtr decode_ogg(std::string name, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
