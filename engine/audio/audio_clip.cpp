/*
 * Turns WAV bytes, Ogg Vorbis bytes or ready PCM into shared, immutable 16-bit clips. Each way in
 * checks channels and rate with layout_ok and returns null with the error filled in when something
 * does not fit. The WAV path walks the chunks itself, while the Ogg path lets libvorbisfile pull
 * from a cursor over the bytes and gathers the decoded blocks. Whichever way is taken, a finished
 * clip holds a whole number of frames.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

constexpr int kMaxSampleRate = 384000;
// Ten minutes of 48 kHz stereo: a few bytes of packets can stand for many samples,
// so what one clip may hold is capped.
constexpr std::size_t kMaxClipSamples = std::size_t{48000} * 600 * 2;

// libvorbisfile reads the clip's bytes through these callbacks.
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    // Never passes bytes.size(); the subtraction in memory_read relies on that.
    std::size_t at;
};

// Follows fread: only whole items are copied and counted. With 10 bytes left and a size of 4, it
// copies 8 bytes and returns 2.
std::size_t memory_read(void* out, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const std::size_t n = std::min(count, (s->bytes.size() - s->at) / size);
    if (n > 0) std::memcpy(out, s->bytes.data() + s->at, n * size);
    s->at += n * size;
    return n;
}

int memory_seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(s->bytes.size());
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at) : size;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    // The bounds are compared without adding base and offset first, so a huge offset cannot
    // overflow. At byte 30 of 100, offsets from -30 to 70 pass; 70 lands exactly on the end.
    if (offset < -base || offset > size - base) return -1;
    s->at = static_cast<std::size_t>(base + offset);
    return 0;
}

long memory_tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

ov_callbacks memory_callbacks() {
    ov_callbacks c{};
    c.read_func = memory_read;
    c.seek_func = memory_seek;
    // The bytes belong to the caller, so there is nothing to close.
    c.close_func = nullptr;
    c.tell_func = memory_tell;
    return c;
}

// Builds the value from little-endian bytes, whatever the host's order or the pointer's alignment:
// 44 AC 00 00 in hex gives 44100.
std::uint32_t read_u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Beyond limiting what is played, this keeps zero out of later divisions by channel count and
// sample rate.
bool layout_ok(int channels, int sample_rate, std::string& error) {
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels (only mono and stereo are played)";
        return false;
    }
    if (sample_rate < 1 || sample_rate > kMaxSampleRate) {
        error = "sample rate " + std::to_string(sample_rate) + " out of range";
        return false;
    }
    return true;
}

}  // namespace

// Checks nothing itself; frames() and length_seconds() divide by these numbers, so the layout has
// to be checked beforehand.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sample_rate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sample_rate_(sample_rate) {}

AudioClipPtr make_audio_clip(std::string name, std::vector<std::int16_t> samples, int channels, int sample_rate,
                             std::string& error) {
    if (!layout_ok(channels, sample_rate, error)) return nullptr;
    // Must follow the layout check, since zero channels would make this a division by zero.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        error = "sample count is not a whole number of frames";
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, sample_rate);
}

// Returns at the first data chunk, so whatever follows it is not read; unknown chunks before it
// are skipped.
AudioClipPtr decode_wav(std::string name, std::span<const std::uint8_t> bytes, std::string& error) {
    const std::uint8_t* p = bytes.data();
    const std::size_t n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0, block = 0;
    bool have_fmt = false;
    std::size_t at = 12;
    while (at + 8 <= n) {
        const std::uint8_t* chunk = p + at;
        std::uint32_t size = read_u32(chunk + 4);
        std::size_t body = at + 8;
        // body is at most n here, so the subtraction cannot wrap, whereas body + size could where
        // size_t is 32 bits.
        if (size > n - body) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16.
            if (size < 16) {
                error = "format chunk too short";
                return nullptr;
            }
            const std::uint8_t* f = p + body;
            format = read_u16(f);
            channels = read_u16(f + 2);
            // Capped so that a rate above the int range does not turn negative; layout_ok then
            // refuses it as too high.
            rate = static_cast<int>(std::min<std::uint32_t>(read_u32(f + 4), std::numeric_limits<int>::max()));
            block = read_u16(f + 12);
            bits = read_u16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE names its real format in the sub-format GUID.
            if (format == 0xFFFE && size >= 40) format = read_u16(f + 24);
            have_fmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_fmt) {
                error = "data chunk before the format chunk";
                return nullptr;
            }
            if (format != 1) {
                error = "format " + std::to_string(format) + " is not PCM";
                return nullptr;
            }
            if (bits != 8 && bits != 16) {
                error = std::to_string(bits) + "-bit samples (only 8 and 16 are read)";
                return nullptr;
            }
            if (!layout_ok(channels, rate, error)) return nullptr;
            // Samples must be packed without gaps for the copy below: 16-bit stereo needs a block
            // of 2 * 16 / 8 = 4 bytes.
            if (block != channels * bits / 8) {
                error = "block size " + std::to_string(block) + " does not match the format";
                return nullptr;
            }
            // For 11 bytes of 16-bit stereo this gives 5 samples, cut to 4 by the next step.
            std::size_t count = size / (bits / 8);
            count -= count % static_cast<std::size_t>(channels);  // a partial last frame is dropped
            std::vector<std::int16_t> samples(count);
            const std::uint8_t* d = p + body;
            // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512; 16-bit ones are already signed.
            for (std::size_t i = 0; i < count; ++i)
                samples[i] = bits == 8 ? static_cast<std::int16_t>((d[i] - 128) * 256)
                                       : static_cast<std::int16_t>(read_u16(d + 2 * i));
            return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, rate);
        }
        // An odd last chunk can put this one past n, which simply ends the loop.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = have_fmt ? "no data chunk" : "no format chunk";
    return nullptr;
}

AudioClipPtr decode_ogg(std::string name, std::span<const std::uint8_t> bytes, std::string& error) {
    // The decoder keeps a pointer to this, so it has to live until the decoder is cleared.
    MemoryStream stream{bytes, 0};
    OggVorbis_File file;
    // A damaged header is refused here; libvorbisfile checks every field it reads.
    if (ov_open_callbacks(&stream, &file, nullptr, 0, memory_callbacks()) != 0) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    // Clears the decoder on every return from here on. Being declared after stream and file, it is
    // destroyed before them.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};
    const vorbis_info* info = ov_info(&file, -1);
    if (!info) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    // The rate is clamped before it is narrowed to int: anything too high becomes 384001 and
    // anything negative 0, and both are refused.
    if (!layout_ok(channels, static_cast<int>(std::clamp<long>(rate, 0, kMaxSampleRate + 1)), error)) return nullptr;
    std::vector<std::int16_t> samples;
    char buffer[8192];
    for (;;) {
        int link = 0;
        // Asks for little-endian, 2-byte, signed samples. The result is a byte count, often less
        // than the buffer holds, and 0 at the end.
        long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a lost page: the stream goes on after it
        if (got < 0) {
            error = "damaged Ogg Vorbis data";
            return nullptr;
        }
        const vorbis_info* now = ov_info(&file, link);
        // Each link of a chained stream has its own header, but a clip has a single layout for all
        // its samples.
        if (!now || now->channels != channels || now->rate != rate) {
            error = "a chained stream changes its layout";
            return nullptr;
        }
        const std::size_t count = static_cast<std::size_t>(got) / 2;
        // Tested before the vector grows, so memory stays bounded: 57,600,000 samples are about
        // 115 MB.
        if (samples.size() + count > kMaxClipSamples) {
            error = "more than " + std::to_string(kMaxClipSamples) + " samples";
            return nullptr;
        }
        const std::size_t at = samples.size();
        samples.resize(at + count);
        std::memcpy(samples.data() + at, buffer, count * 2);
    }
    // Drops an unpaired last sample in stereo; in mono this changes nothing.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, static_cast<int>(rate));
}

}  // namespace engine
