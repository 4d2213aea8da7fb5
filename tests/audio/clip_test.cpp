/*
 * Checks that WAV and Ogg Vorbis bytes become 16-bit clips or a stated error, and that clips can
 * then be reached by name from disk, from memory and from scene data. The decoder tests call the
 * decoders directly on bytes built in memory by sound_files, or on shipped files damaged on
 * purpose. The library tests share one process-wide library and content folder setting, so their
 * fixture redirects and empties both around each test. Generated Ogg streams hold only silence, so
 * those tests compare layout and length, while sample values are compared for WAV alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "sound_files.h"

using namespace engine;
namespace fs = std::filesystem;
using sound_files::Bytes;

namespace {

// A content folder of our own with a sounds/ folder, for the library tests.
class SoundFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The old folder has to be read before set_content_dir replaces it, or TearDown would have
        // nothing to restore.
        saved_ = content_dir();
        // The process id keeps test processes running side by side out of each other's folders.
        dir_ = fs::temp_directory_path() / ("varnok_audio_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "sounds");
        set_content_dir(dir_);
        // The library outlives a single test, so a clip cached earlier under a name like "shot"
        // would otherwise answer instead of this folder's file.
        ClipLibrary::instance().clear();
    }
    void TearDown() override {
        ClipLibrary::instance().clear();
        set_content_dir(saved_);
        fs::remove_all(dir_);
    }
    // Takes the file name with its extension, while the library is asked for the bare name:
    // write("shot.wav", ...) is found by get("shot").
    void write(const std::string& file, const Bytes& bytes) {
        std::ofstream f(dir_ / "sounds" / file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path saved_, dir_;
};

// A component with a list of clips, as voice-cue players carry.
struct ClipList : Component {
    std::vector<ClipRef> clips;
};

}  // namespace

// Lets scene text create the component by its type name and fill the vector from a JSON array
// under "clips".
VARNOK_REGISTER(ClipList) { reg.field("clips", &ClipList::clips); }

TEST(WavDecode, pcm_layouts_decode_to_16_bit_frames_with_their_length) {
    struct Case {
        int channels, rate, bits, frames;
    };
    const Case cases[] = {
        {1, 22050, 16, 22050},  // 1 s
        {2, 44100, 16, 11025},  // 0.25 s, interleaved
        {1, 8000, 8, 4000},     // 0.5 s, unsigned bytes
        {2, 11025, 8, 3},
        {1, 48000, 16, 0},      // an empty clip is still a clip
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " ch, " + std::to_string(c.rate) + " Hz, " + std::to_string(c.bits) +
                     " bits");
        // Distinct, signed values so byte order, sign and channel order all show.
        auto value = [&](int i) { return c.bits == 8 ? (i % 200) - 100 : (i * 37 % 60000) - 30000; };
        std::string err;
        // The builder stores 8-bit samples with 128 added, so the values -100 to 99 go into the
        // file as bytes 28 to 227.
        auto clip = decode_wav("w", sound_files::wav(c.channels, c.rate, c.bits, c.frames, value), err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sample_rate(), c.rate);
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
        // The loop below runs over the clip's own size, so this check is what catches missing or
        // extra samples.
        ASSERT_EQ(clip->samples().size(), static_cast<std::size_t>(c.frames * c.channels));
        for (std::size_t i = 0; i < clip->samples().size(); ++i) {
            // 8-bit samples are widened to the 16-bit range by a factor of 256: a stored byte of
            // 28 means -100 and must decode to -25600.
            int expected = c.bits == 8 ? value(static_cast<int>(i)) * 256 : value(static_cast<int>(i));
            // Stops at the first mismatch, since one wrong byte order would otherwise report
            // thousands of samples.
            ASSERT_EQ(clip->samples()[i], expected) << "sample " << i;
        }
    }
}

TEST(WavDecode, skips_unknown_chunks_and_their_padding) {
    Bytes b = sound_files::silent_wav(1, 1000, 10);
    // A 3-byte "LIST" chunk (padded to 4) between "WAVE" and "fmt ".
    Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just past "RIFF", the size and "WAVE". The chunk claims 3 bytes but takes 4, so
    // "fmt " now starts at 12 + 8 + 4 = 24; without skipping the pad byte the decoder would look
    // for a tag at 23. The RIFF size field keeps its old value.
    b.insert(b.begin() + 12, list.begin(), list.end());
    std::string err;
    auto clip = decode_wav("w", b, err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->frames(), 10);
}

TEST(WavDecode, malformed_or_unsupported_files_are_rejected_with_a_reason) {
    auto base = [] { return sound_files::silent_wav(1, 22050, 100); };
    // Overwrites a little-endian 16-bit header field and returns the altered copy, so calls can be
    // nested. In these files the format code is at 20, channels at 22, rate at 24 (four bytes),
    // block size at 32 and bits per sample at 34.
    auto patch16 = [](Bytes b, std::size_t at, unsigned v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    Bytes truncated = base();
    // The data chunk still claims 200 bytes, but only 189 are left.
    truncated.resize(truncated.size() - 11);
    Bytes header_only = base();
    // 12 bytes of RIFF header plus the 24-byte format chunk make 36, so the file ends right before
    // the "data" tag.
    header_only.resize(36);
    Bytes no_fmt = base();
    no_fmt[12] = 'x';  // "fmt " becomes an unknown chunk
    // Each case should break one rule only, so that its own reason is reported. Three channels
    // therefore also sets the block size to 3 * 2 = 6, and rate 0 clears both halves of the 32-bit
    // field.
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"not RIFF", Bytes(64, 'x'), "not a RIFF WAVE"},
        {"data chunk longer than the file", truncated, "runs past the end"},
        {"data before any format chunk", no_fmt, "before the format chunk"},
        {"no data chunk", header_only, "no data chunk"},
        {"IEEE float", patch16(base(), 20, 3), "not PCM"},
        {"24-bit", patch16(base(), 34, 24), "24-bit"},
        {"three channels", patch16(patch16(base(), 22, 3), 32, 6), "3 channels"},
        {"block size does not match", patch16(base(), 32, 4), "block size"},
        {"rate 0", patch16(patch16(base(), 24, 0), 26, 0), "sample rate 0"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_FALSE(decode_wav("w", c.bytes, err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(OggDecode, a_generated_vorbis_stream_round_trips_its_layout_and_length) {
    struct Case {
        int channels, rate;
        std::uint32_t frames;
    };
    // The stream decodes in steps of 128 frames and is trimmed by its last granule position: 11025
    // frames need 87 steps (11136 frames), and 1 frame is cut from a full 128.
    const Case cases[] = {{1, 22050, 11025}, {2, 44100, 22050}, {1, 8000, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " ch, " + std::to_string(c.frames) + " frames");
        std::string err;
        auto clip = decode_ogg("o", sound_files::silent_ogg(c.channels, c.rate, c.frames), err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sample_rate(), c.rate);
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
    }
}

TEST(OggDecode, broken_streams_are_rejected) {
    Bytes good = sound_files::silent_ogg(1, 22050, 1000);
    Bytes bad_magic = good;
    // The first page has a 27-byte header and one segment length, so its packet starts at 28; byte
    // 28 is the packet type and 29 the "v".
    bad_magic[28 + 1] = 'V';  // "vorbis" of the identification header
    Bytes cut = good;
    // The first page is 28 + 30 = 58 bytes, so the cut leaves the identification header whole and
    // 2 bytes of the next page.
    cut.resize(60);
    Bytes wav = sound_files::silent_wav(1, 8000, 8);
    Bytes five_channels = sound_files::silent_ogg(5, 22050, 1000);
    for (const Bytes* b : {&bad_magic, &cut, &wav}) {
        std::string err;
        EXPECT_FALSE(decode_ogg("o", *b, err));
        EXPECT_FALSE(err.empty());
    }
    std::string err;
    EXPECT_FALSE(decode_ogg("o", five_channels, err));
    EXPECT_NE(err.find("5 channels"), std::string::npos) << err;
}

TEST(ClipData, clips_made_in_memory_check_their_layout) {
    std::string err;
    EXPECT_TRUE(make_audio_clip("m", std::vector<std::int16_t>(8), 2, 8000, err));
    // Seven samples cannot be split over two channels.
    EXPECT_FALSE(make_audio_clip("m", std::vector<std::int16_t>(7), 2, 8000, err)) << "half a frame";
    EXPECT_FALSE(make_audio_clip("m", std::vector<std::int16_t>(8), 0, 8000, err));
    EXPECT_FALSE(make_audio_clip("m", std::vector<std::int16_t>(8), 1, 0, err));
}

TEST_F(SoundFolder, library_loads_wav_and_ogg_by_name_once_and_keeps_them) {
    write("shot.wav", sound_files::silent_wav(1, 1000, 250));
    write("voice.ogg", sound_files::silent_ogg(2, 22050, 2205));
    auto& lib = ClipLibrary::instance();
    auto shot = lib.get("shot");
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(shot->length(), 0.25f);
    EXPECT_EQ(shot->name(), "shot");
    auto voice = lib.get("voice");
    ASSERT_TRUE(voice);
    EXPECT_FLOAT_EQ(voice->length(), 0.1f);
    EXPECT_EQ(voice->channels(), 2);
    fs::remove(dir_ / "sounds" / "shot.wav");
    // With the file gone, only the cached clip can answer, and comparing pointers shows it is the
    // same object.
    EXPECT_EQ(lib.get("shot"), shot) << "a clip is decoded once and kept";
}

TEST_F(SoundFolder, missing_or_broken_sounds_give_no_clip_and_one_log_line_each) {
    write("broken.wav", Bytes(40, 'z'));
    write("bad.ogg", Bytes(40, 'z'));
    auto& lib = ClipLibrary::instance();
    LogCapture log;
    std::vector<std::string> errors;
    // Keeps only lines flagged as errors, copied into strings because the view need not outlive
    // the call.
    int listener = add_log_listener([&](std::string_view text, bool is_error) {
        if (is_error) errors.emplace_back(text);
    });
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(lib.get("nothing"));
        EXPECT_FALSE(lib.get("broken"));
        EXPECT_FALSE(lib.get("bad"));
        EXPECT_FALSE(lib.get("../escape"));
    }
    // Twelve lookups over three rounds leave one line per name, so failures are remembered as well
    // as clips.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.count("'nothing'"), 1);
    EXPECT_EQ(log.count("broken.wav"), 1);
    EXPECT_EQ(log.count("bad.ogg"), 1);
    remove_log_listener(listener);
    // A file that is there and damaged is an error line; a name with no file is not.
    ASSERT_EQ(errors.size(), 2u);
    // The order follows the first round, where "broken" is asked for before "bad".
    EXPECT_NE(errors[0].find("broken.wav"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("bad.ogg"), std::string::npos) << errors[1];
}

TEST_F(SoundFolder, scene_data_names_clips_and_template_copies_keep_them) {
    auto& lib = ClipLibrary::instance();
    // No file backs this clip; it is found by name only because it was added to the library.
    auto shot = lib.add("shot", std::vector<std::int16_t>(100), 1, 1000);
    ASSERT_TRUE(shot);
    std::string err;
    ASSERT_TRUE(Assets::instance().add_template_text("audio_gun", R"({"name": "Gun", "components": [
        {"type": "AudioSource", "clip": "shot", "volume": 0.5, "pitch": 1.5, "loop": true, "mute": true,
         "spatial_blend": 1, "min_distance": 2, "max_distance": 40}]})", err))
        << err;
    World world;
    TemplateRef t;
    t.name = "audio_gun";
    t.ptr = Assets::instance().get_template("audio_gun", err);
    ASSERT_TRUE(t);
    // A second copy shows that the first did not use up the template's clip reference.
    for (int copy = 0; copy < 2; ++copy) {
        GameObject* o = world.instantiate(t, vec3(0.f), identity_rotation());
        ASSERT_TRUE(o);
        auto* s = o->get_component<AudioSource>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->clip.get(), shot.get());
        EXPECT_FLOAT_EQ(s->volume, 0.5f);
        EXPECT_FLOAT_EQ(s->pitch, 1.5f);
        EXPECT_TRUE(s->loop);
        EXPECT_TRUE(s->mute);
        EXPECT_FLOAT_EQ(s->spatial_blend, 1.f);
        EXPECT_FLOAT_EQ(s->min_distance, 2.f);
        EXPECT_FLOAT_EQ(s->max_distance, 40.f);
        // Saving the field gives back the name it was loaded from, not the clip's data.
        EXPECT_EQ(s->type().find_field("clip")->save(*s), "shot");
    }

    // A sound that is not there leaves the field empty and the object loads.
    LogCapture log;
    auto desc = Assets::instance().parse_scene_text("audio_missing", R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "nowhere"}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": null}]},
        {"name": "L", "components": [{"type": "ClipList", "clips": ["shot", "nowhere", "shot"]}]}]})", err);
    ASSERT_TRUE(desc) << err;
    ASSERT_TRUE(world.load_scene_desc(*desc, &err)) << err;
    EXPECT_FALSE(world.find("A")->get_component<AudioSource>()->clip);
    EXPECT_FALSE(world.find("B")->get_component<AudioSource>()->clip);
    // Both A and the list in L ask for this name, yet it is logged once.
    EXPECT_EQ(log.count("'nowhere'"), 1) << "a missing sound is reported once";
    auto& list = world.find("L")->get_component<ClipList>()->clips;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].get(), shot.get());
    // The missing clip keeps its place as an empty entry, so later entries do not shift.
    EXPECT_FALSE(list[1]);
    EXPECT_EQ(list[2], list[0]);

    auto bad = Assets::instance().parse_scene_text("audio_bad", R"({"objects": [
        {"name": "C", "components": [{"type": "AudioSource", "clip": 7}]}]})", err);
    // Either parsing or loading may refuse the number; the && keeps a failed parse from being
    // dereferenced.
    EXPECT_FALSE(bad && world.load_scene_desc(*bad, &err));
    EXPECT_NE(err.find("sound name"), std::string::npos) << err;
}

namespace {

// A file that cannot be opened gives empty bytes and no error, so callers have to check the size
// or count themselves.
Bytes shipped_sound(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

TEST(OggDecode, a_damaged_byte_in_a_shipped_clip_gives_no_clip_or_a_clip_never_a_crash) {
    // One byte of bolt.ogg's setup header, 0x00 to 0x55: it once made the decoder
    // allocate 2^64 bytes and free a wild pointer at every level load. The clip as
    // it shipped then is kept in the sound fuzz corpus.
    Bytes bolt = shipped_sound(fs::path(VARNOK_CONTENT_DIR) / ".." / "tests" / "fuzz" / "sound_corpus" / "bolt.ogg");
    ASSERT_GT(bolt.size(), 163u);
    // Confirms that the corpus file still has the expected byte here, so the change below hits the
    // intended spot.
    ASSERT_EQ(bolt[163], 0x00);
    bolt[163] = 0x55;
    std::string err;
    auto clip = decode_ogg("bolt", bolt, err);
    EXPECT_TRUE(clip || !err.empty());
}

TEST(OggDecode, bit_flips_over_every_shipped_clip_never_crash_the_decoder) {
    // 1 % of the bits flipped, a few seeds per clip: each decode ends in a clip
    // or an error, whatever the damage.
    int clips = 0, refused = 0;
    for (auto& f : fs::directory_iterator(fs::path(VARNOK_CONTENT_DIR) / "sounds")) {
        const bool ogg = f.path().extension() == ".ogg";
        const Bytes good = shipped_sound(f.path());
        ++clips;
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(f.path().filename().string() + " seed " + std::to_string(seed));
            Bytes bad = good;
            // Unsigned arithmetic wraps, so each seed gives the same damage on every run and a
            // failure can be repeated from the traced seed.
            std::uint32_t state = seed * 2654435761u;
            for (std::size_t bit = 0; bit < bad.size() * 8; ++bit) {
                state = state * 1664525u + 1013904223u;
                // Each bit is visited once, so no flip is undone. Bit 19, for example, is mask
                // 0x08 in byte 2.
                if (state % 100 == 0) bad[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            }
            std::string err;
            auto clip = ogg ? decode_ogg("c", bad, err) : decode_wav("c", bad, err);
            if (!clip) {
                ++refused;
                EXPECT_FALSE(err.empty());
            }
        }
    }
    // Guards against passing on an empty or mostly empty folder, where the loop would test little
    // or nothing.
    EXPECT_GT(clips, 60);
    EXPECT_GT(refused, 0) << "1 % of the bits flipped leaves no clip whole";
}
