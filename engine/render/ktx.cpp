/*
 * Packs a compressed texture and its mip levels into a KTX 1.1 byte buffer, and unpacks such a
 * buffer again. Both directions share one layout: 12 identifier bytes, 13 little-endian 32-bit
 * words, then each level as a byte count followed by its data. The reader checks the header before
 * it touches any level, and accepts only the four ETC2 formats listed here.
 */
#include "engine/render/ktx.h"

#include <algorithm>
#include <cstring>

#include "engine/render/etc2.h"

namespace engine {

namespace {

constexpr std::uint8_t kIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kEndianness = 0x04030201;
constexpr std::uint32_t kGlRgb = 0x1907, kGlRgba = 0x1908;

bool has_alpha_blocks(unsigned format) { return format == etc2::kRgba8 || format == etc2::kSrgb8Alpha8; }
bool known_format(unsigned format) {
    return format == etc2::kRgb8 || format == etc2::kSrgb8 || format == etc2::kRgba8 || format == etc2::kSrgb8Alpha8;
}

void put(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Lowest byte first on any host: 0x04030201 goes out as 01 02 03 04.
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
}

std::uint32_t get(const std::uint8_t* p) {
    // The casts come before the shifts because a byte promotes to signed int, where a top byte of
    // 128 or more would reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> write_ktx(const CompressedTexture& t) {
    std::vector<std::uint8_t> out(kIdentifier, kIdentifier + 12);
    // The word order must match the indices read_ktx takes from h: format at 4, width at 6, level
    // count at 11.
    const std::uint32_t header[] = {kEndianness, 0, 1, 0, t.gl_format, has_alpha_blocks(t.gl_format) ? kGlRgba : kGlRgb,
                                    static_cast<std::uint32_t>(t.width), static_cast<std::uint32_t>(t.height), 0, 0, 1,
                                    static_cast<std::uint32_t>(t.levels.size()), 0};
    for (std::uint32_t v : header) put(out, v);
    for (const auto& level : t.levels) {
        put(out, static_cast<std::uint32_t>(level.size()));
        out.insert(out.end(), level.begin(), level.end());
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

bool read_ktx(const std::uint8_t* data, std::size_t size, CompressedTexture& out, std::string& error) {
    constexpr std::size_t kHeader = 12 + 13 * 4;
    if (size < kHeader || std::memcmp(data, kIdentifier, 12) != 0) {
        error = "not a KTX 1.1 file";
        return false;
    }
    std::uint32_t h[13];
    for (int i = 0; i < 13; ++i) h[i] = get(data + 12 + 4 * i);
    if (h[0] != kEndianness) {
        error = "a big-endian KTX file";
        return false;
    }
    const std::uint32_t gl_type = h[1], format = h[4], width = h[6], height = h[7], depth = h[8], array = h[9],
                        faces = h[10], levels = h[11], key_values = h[12];
    if (gl_type != 0 || !known_format(format)) {
        error = "a KTX file that holds no ETC2 texture";
        return false;
    }
    // Depth may be 0 or 1. The upper bound also keeps the casts to int below in range.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || depth > 1 || array > 0 || faces != 1) {
        error = "a KTX file that holds no single 2D picture";
        return false;
    }
    const int w = static_cast<int>(width), hgt = static_cast<int>(height);
    // A full chain halves down to 1 x 1: never more levels than that.
    int most = 1;
    // 256 x 64 halves eight times from 256, so at most 9 levels.
    for (int s = std::max(w, hgt); s > 1; s /= 2) ++most;
    // A level count of 0 is read as one level.
    const std::uint32_t count = std::max<std::uint32_t>(levels, 1);
    if (count > static_cast<std::uint32_t>(most) || key_values > size - kHeader) {
        error = "a KTX file whose header does not match its picture";
        return false;
    }
    std::size_t at = kHeader + key_values;
    // Failures above leave `out` untouched; one in the loop leaves it holding the levels read so
    // far.
    out = CompressedTexture{format, w, hgt, {}};
    for (std::uint32_t l = 0; l < count; ++l) {
        const int lw = std::max(1, w >> l), lh = std::max(1, hgt >> l);
        if (size - at < 4) {
            error = "a KTX file cut short";
            return false;
        }
        const std::uint32_t n = get(data + at);
        at += 4;
        // `at` never exceeds `size` here, so the unsigned subtraction cannot wrap.
        if (n != etc2::level_size(lw, lh, has_alpha_blocks(format)) || size - at < n) {
            error = "KTX level " + std::to_string(l) + " is not the size its picture needs";
            return false;
        }
        out.levels.emplace_back(data + at, data + at + n);
        at += (n + 3) / 4 * 4;
        // The last level's padding may be absent, so the rounded-up offset is held to the end of
        // the data.
        at = std::min(at, size);
    }
    return true;
}

}  // namespace engine
