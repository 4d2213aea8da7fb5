/*
 * Plays the mixer's voices through OpenAL. The mixer hands over its full list of voices on every
 * submit; sources are created for new voice ids, updated for known ones and deleted for those no
 * longer listed. Samples are uploaded once per clip and shared by the sources that play it. The
 * output owns the device and context it is given, and the context must be current before it is
 * constructed, which open_openal_output sees to.
 */
#include "engine/audio/openal_output.h"

#include <al.h>
#include <alc.h>

#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// OpenAL's frame is right-handed; ours is left-handed with Z forward.
void al_vec(const vec3& v, ALfloat* out) {
    // Flipping Z changes handedness: (1, 2, 3) becomes (1, 2, -3), and our forward +Z lands on
    // OpenAL's forward -Z.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenAlOutput : public AudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        // Distance is already in each voice's gain; OpenAL only places it.
        alDistanceModel(AL_NONE);
    }

    // Order matters: a buffer still attached to a source cannot be deleted, so sources go first.
    // The context is then released, destroyed, and the device closed last.
    ~OpenAlOutput() override {
        for (auto& [id, p] : playing_) {
            alSourceStop(p.source);
            alDeleteSources(1, &p.source);
        }
        for (auto& [clip, b] : buffers_)
            if (b.id) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void set_paused(bool paused) override {
        // The whole device when OpenAL Soft offers it (it also stops the mixing
        // thread, which a phone wants in the background); else each source.
        if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
            using PauseFn = void (*)(ALCdevice*);
            auto fn = reinterpret_cast<PauseFn>(
                alcGetProcAddress(device_, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
            // The extension can be reported and the function still not be found; the loop over
            // sources below then does the work.
            if (fn) {
                fn(device_);
                return;
            }
        }
        for (auto& [id, p] : playing_) {
            ALint state = 0;
            // The state is checked so that resuming touches only paused sources; playing a stopped
            // one would start a finished sound again.
            alGetSourcei(p.source, AL_SOURCE_STATE, &state);
            if (paused && state == AL_PLAYING) alSourcePause(p.source);
            else if (!paused && state == AL_PAUSED) alSourcePlay(p.source);
        }
    }

    void submit(const ListenerFeed& listener, const std::vector<VoiceFeed>& voices) override {
        ALfloat pos[3], orientation[6];
        al_vec(listener.position, pos);
        al_vec(listener.rotation * kForward, orientation);
        // OpenAL takes orientation as six floats, forward first and up after it.
        al_vec(listener.rotation * kUp, orientation + 3);
        alListenerfv(AL_POSITION, pos);
        alListenerfv(AL_ORIENTATION, orientation);

        // Mark and sweep: flags are cleared, feed() sets them for voices that have a source, and
        // what stays unset is stopped and deleted below.
        for (auto& [id, p] : playing_) p.seen = false;
        for (const VoiceFeed& v : voices) feed(v);
        for (auto it = playing_.begin(); it != playing_.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            alSourceStop(it->second.source);
            alDeleteSources(1, &it->second.source);
            it = playing_.erase(it);
        }
    }

private:
    struct Buffer {
        AudioClipPtr clip;  // held so its address is never reused while buffered
        ALuint id = 0;      // 0: the device refused it
    };
    // What the device holds for one voice. seeks is the voice's seek count as last applied, so a
    // different number in the feed means the position has to be set again.
    struct Playing {
        ALuint source = 0;
        std::uint32_t seeks = 0;
        bool seen = false;
    };

    // Returns the clip's buffer, uploading it on first use, or 0 when the device refused it.
    // Refusals are stored as well, so a clip is tried and logged once.
    ALuint buffer_for(const AudioClipPtr& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second.id;
        Buffer b{clip, 0};
        // Clears any older error, so the check after the next call reports on that call alone.
        alGetError();
        alGenBuffers(1, &b.id);
        if (alGetError() == AL_NO_ERROR) {
            // The size is given in bytes over all channels: 1000 stored 16-bit samples make 2000.
            const auto& s = clip->samples();
            alBufferData(b.id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                         static_cast<ALsizei>(s.size() * sizeof(s[0])), clip->sample_rate());
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &b.id);
                b.id = 0;
            }
        } else {
            b.id = 0;
        }
        if (!b.id) log("audio: the device refused sound '" + clip->name() + "'");
        buffers_.emplace(clip.get(), b);
        return b.id;
    }

    // Brings one voice's source in line with the feed, creating it if needed. A voice without a
    // buffer or source is skipped and tried again on the next submit.
    void feed(const VoiceFeed& v) {
        ALuint buffer = buffer_for(v.clip);
        if (!buffer) return;
        auto it = playing_.find(v.id);
        bool fresh = it == playing_.end();
        if (fresh) {
            ALuint source = 0;
            alGetError();
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) {
                // The flag limits this to one line for the life of the output, since the same
                // failure can recur on every submit.
                if (!out_of_sources_logged_) log("audio: out of device voices; some sounds play silently");
                out_of_sources_logged_ = true;
                return;
            }
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            it = playing_.emplace(v.id, Playing{source, v.seeks, false}).first;
        }
        Playing& p = it->second;
        p.seen = true;
        ALuint s = p.source;
        // The feed's time is used only for a new voice or a changed seek count. With 2 stored and
        // 2 fed, the device keeps its own position; with 3 fed, it jumps to v.time.
        bool seek = fresh || p.seeks != v.seeks;
        p.seeks = v.seeks;

        alSourcef(s, AL_GAIN, v.gain);
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        // A voice that is not spatial sits at the origin relative to the listener, so it stays
        // centred wherever the listener goes.
        ALfloat pos[3] = {0, 0, 0};
        if (v.spatial) al_vec(v.position, pos);
        alSourcei(s, AL_SOURCE_RELATIVE, v.spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(s, AL_POSITION, pos);
        if (seek) alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(v.time));

        ALint state = AL_INITIAL;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // A pitch of zero or less counts as a pause and never reaches AL_PITCH. A new voice that
        // arrives paused stays in AL_INITIAL and starts on a later submit.
        if (v.paused || v.pitch <= 0.f) {
            if (state == AL_PLAYING) alSourcePause(s);
            return;
        }
        // A source already playing is left alone below, because alSourcePlay on it would restart
        // the sound from the beginning.
        alSourcef(s, AL_PITCH, v.pitch);
        // A device that ran out a moment before the mixer is left stopped, not
        // started over.
        if (state == AL_INITIAL || state == AL_PAUSED || (state == AL_STOPPED && seek)) alSourcePlay(s);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    // Keyed by clip address; entries last until the output is destroyed.
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::unordered_map<std::uint64_t, Playing> playing_;
    bool out_of_sources_logged_ = false;
};

}  // namespace

// Each failure undoes what was opened before it. On success the returned object takes over both
// handles.
std::unique_ptr<AudioOutput> open_openal_output(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no OpenAL device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "no OpenAL context";
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(device, context);
}

}  // namespace engine
