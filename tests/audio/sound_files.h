#pragma once
// Sound files built in memory for the decoder tests.
#include <cstdint>
#include <string>
#include <vector>

namespace sound_files {

using Bytes = std::vector<std::uint8_t>;

inline void put_u16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put_u32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void put_tag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A RIFF WAVE file; sample i of the data is `sample(i)` (8-bit data is stored unsigned).
template <class F>
Bytes wav(int channels, int rate, int bits, int frames, F sample, int format = 1) {
    Bytes data;
    for (int i = 0; i < frames * channels; ++i) {
        int s = sample(i);
        if (bits == 8) data.push_back(static_cast<std::uint8_t>(s + 128));
        else put_u16(data, static_cast<std::uint16_t>(s));
    }
    Bytes b;
    put_tag(b, "RIFF");
    put_u32(b, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put_u32(b, 16);
    put_u16(b, static_cast<unsigned>(format));
    put_u16(b, static_cast<unsigned>(channels));
    put_u32(b, static_cast<std::uint32_t>(rate));
    put_u32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put_u16(b, static_cast<unsigned>(channels * bits / 8));
    put_u16(b, static_cast<unsigned>(bits));
    put_tag(b, "data");
    put_u32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

inline Bytes silent_wav(int channels, int rate, int frames) {
    return wav(channels, rate, 16, frames, [](int) { return 0; });
}

// Bits packed least significant first, as Vorbis packs them.
class BitWriter {
public:
    void put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used_ == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1u << used_));
            used_ = (used_ + 1) % 8;
        }
    }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
    int used_ = 0;
};

inline std::uint32_t ogg_crc(const Bytes& page) {
    std::uint32_t crc = 0;
    for (std::uint8_t byte : page) {
        crc ^= std::uint32_t(byte) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// One Ogg page holding whole packets (each under 255 bytes).
inline void ogg_page(Bytes& out, const std::vector<Bytes>& packets, std::uint8_t flags, std::uint64_t granule,
                     std::uint32_t sequence) {
    Bytes p;
    put_tag(p, "OggS");
    p.push_back(0);
    p.push_back(flags);
    put_u32(p, static_cast<std::uint32_t>(granule));
    put_u32(p, static_cast<std::uint32_t>(granule >> 32));
    put_u32(p, 0x5641524bu);  // stream serial
    put_u32(p, sequence);
    put_u32(p, 0);            // CRC, filled in below
    p.push_back(static_cast<std::uint8_t>(packets.size()));
    for (auto& k : packets) p.push_back(static_cast<std::uint8_t>(k.size()));
    for (auto& k : packets) p.insert(p.end(), k.begin(), k.end());
    std::uint32_t crc = ogg_crc(p);
    for (int i = 0; i < 4; ++i) p[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    out.insert(out.end(), p.begin(), p.end());
}

inline void vorbis_tag(Bytes& b, std::uint8_t type) {
    b.push_back(type);
    for (char c : std::string("vorbis")) b.push_back(static_cast<std::uint8_t>(c));
}

// A valid Ogg Vorbis stream of silence: the smallest setup a decoder accepts
// (one two-entry codebook, a floor-1 with no partitions, an empty residue,
// one mapping, one short-block mode) and audio packets whose channels are all
// marked unused. Each packet after the first yields 128 frames; the last page's
// granule position says `frames`, so a decoder trims the output to that many.
// Up to 32000 frames (one audio page).
inline Bytes silent_ogg(int channels, int rate, std::uint32_t frames) {
    const int packets = static_cast<int>((frames + 127) / 128) + 1;
    Bytes id;
    vorbis_tag(id, 1);
    put_u32(id, 0);
    id.push_back(static_cast<std::uint8_t>(channels));
    put_u32(id, static_cast<std::uint32_t>(rate));
    put_u32(id, 0);
    put_u32(id, 0);
    put_u32(id, 0);
    id.push_back(0x88);  // both block sizes 256
    id.push_back(1);

    Bytes comment;
    vorbis_tag(comment, 3);
    put_u32(comment, 0);  // vendor ""
    put_u32(comment, 0);  // no comments
    comment.push_back(1);

    BitWriter s;
    s.put(0, 8);                                          // one codebook
    s.put(0x42, 8), s.put(0x43, 8), s.put(0x56, 8);
    s.put(1, 16), s.put(2, 24);                           // 1 dimension, 2 entries
    s.put(0, 1), s.put(0, 1), s.put(0, 5), s.put(0, 5);   // not ordered, not sparse, lengths 1 and 1
    s.put(0, 4);                                          // no lookup
    s.put(0, 6), s.put(0, 16);                            // one time transform
    s.put(0, 6), s.put(1, 16);                            // one floor, type 1
    s.put(0, 5), s.put(0, 2), s.put(7, 4);                // no partitions, multiplier 1, range bits 7
    s.put(0, 6), s.put(0, 16);                            // one residue, type 0
    s.put(0, 24), s.put(0, 24), s.put(0, 24);             // empty range, partition size 1
    s.put(0, 6), s.put(0, 8), s.put(0, 3), s.put(0, 1);   // one classification, class book 0, no books
    s.put(0, 6), s.put(0, 16), s.put(0, 1), s.put(0, 1), s.put(0, 2);  // one mapping, one submap, no coupling
    s.put(0, 8), s.put(0, 8), s.put(0, 8);                // submap: floor 0, residue 0
    s.put(0, 6), s.put(0, 1), s.put(0, 16), s.put(0, 16), s.put(0, 8);  // one mode: short blocks, mapping 0
    s.put(1, 1);                                          // framing
    Bytes setup;
    vorbis_tag(setup, 5);
    Bytes bits = s.take();
    setup.insert(setup.end(), bits.begin(), bits.end());

    BitWriter a;
    a.put(0, 1 + channels);  // an audio packet, every channel unused
    Bytes audio = a.take();

    Bytes out;
    std::uint32_t seq = 0;
    ogg_page(out, {id}, 0x02, 0, seq++);
    ogg_page(out, {comment, setup}, 0x00, 0, seq++);
    ogg_page(out, std::vector<Bytes>(static_cast<std::size_t>(packets), audio), 0x04, frames, seq++);
    return out;
}

}  // namespace sound_files
