/*
 * Compresses RGBA pictures into ETC2 blocks of 4 x 4 pixels, reads such blocks back, and builds
 * mip levels. The encoder gathers each block into a Pixels array, then tries base colours and
 * modifier tables and keeps the 64-bit word with the least squared error; with alpha, a separately
 * searched 64-bit word goes in front. The decoder walks the blocks in the same order and reads the
 * individual and differential colour modes, the two the encoder writes. Both sides share the
 * modifier tables, the pixel numbering and the clamping, so a change to one of these must suit
 * both.
 */
#include "engine/render/etc2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::etc2 {

namespace {

// The colour modifiers of the eight tables: +small, +large; an index's high bit negates.
constexpr int kColourTables[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// The alpha modifiers of the sixteen tables, by index.
constexpr int kAlphaTables[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};
constexpr int kZeroAlphaTable = 13, kZeroAlphaIndex = 4;  // the one modifier of 0

// Table 0 gives 2, 8, -2 and -8 for indices 0 to 3.
int modifier(int table, int index) {
    const int m = kColourTables[table][index & 1];
    return index & 2 ? -m : m;
}

std::uint8_t clamp_byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// A block's 16 pixels, index x * 4 + y (the order the format numbers them).
using Pixels = std::array<std::array<int, 4>, 16>;

// Without flip the halves are the left and right two columns; with flip they are split by y into
// two rows each. Pixel 9 is x 2, y 1, so it belongs to half 1 without flip and to half 0 with it.
bool in_sub_block(int i, bool flip, int sub) {
    const int x = i / 4, y = i % 4;
    return ((flip ? y : x) >= 2) == (sub == 1);
}

// The largest possible error marks "no fit yet", so the first table tried replaces it. Index
// entries for pixels outside the fitted half stay 0 and are not read by index_bits.
struct SubFit {
    int table = 0;
    long error = std::numeric_limits<long>::max();
    std::array<int, 16> index{};
};

// The best table and indices for the pixels of one half against a base colour.
SubFit fit_half(const Pixels& p, bool flip, int sub, const std::array<int, 3>& base) {
    SubFit best;
    for (int t = 0; t < 8; ++t) {
        SubFit f;
        f.table = t;
        f.error = 0;
        for (int i = 0; i < 16; ++i) {
            if (!in_sub_block(i, flip, sub)) continue;
            long e_min = std::numeric_limits<long>::max();
            for (int k = 0; k < 4; ++k) {
                long e = 0;
                for (int c = 0; c < 3; ++c) {
                    // The trial value is clamped just as decode clamps it, so the error measured
                    // here is the one the decoded pixel will have.
                    const long d = clamp_byte(base[static_cast<std::size_t>(c)] + modifier(t, k)) - p[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
                    e += d * d;
                }
                if (e < e_min) {
                    e_min = e;
                    f.index[static_cast<std::size_t>(i)] = k;
                }
            }
            f.error += e_min;
            // The error can only grow, so this table can no longer win. Its indices may be
            // incomplete, but the test below then rejects it.
            if (f.error >= best.error) break;
        }
        if (f.error < best.error) best = f;
    }
    return best;
}

struct ColourBlock {
    long error = std::numeric_limits<long>::max();
    std::uint64_t bits = 0;
};

// Each pixel's two index bits are stored apart: the high bit at 16 + i, the low bit at i. Index 2
// for pixel 5 therefore sets bit 21 alone. Decode joins them again in the same way.
std::uint64_t index_bits(const SubFit& a, const SubFit& b, bool flip) {
    std::uint64_t lo = 0;
    for (int i = 0; i < 16; ++i) {
        const int k = (in_sub_block(i, flip, 0) ? a : b).index[static_cast<std::size_t>(i)];
        lo |= static_cast<std::uint64_t>((k >> 1) & 1) << (16 + i);
        lo |= static_cast<std::uint64_t>(k & 1) << i;
    }
    return lo;
}

// Tries both splits in both modes and keeps the smallest error; on a tie the earlier candidate
// stays. Base colours come from rounding each half's mean, so the search is thorough over tables
// and indices but not over base colours. Alpha plays no part in the error.
std::uint64_t encode_colour(const Pixels& p) {
    ColourBlock best;
    for (int flip = 0; flip < 2; ++flip) {
        // Either split puts 8 pixels in each half, so adding an eighth of every pixel yields the
        // mean.
        std::array<std::array<double, 3>, 2> mean{};
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 3; ++c)
                mean[in_sub_block(i, flip, 0) ? 0 : 1][static_cast<std::size_t>(c)] += p[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] / 8.0;
        // Individual: two 4-bit colours.
        {
            std::array<std::array<int, 3>, 2> q{}, base{};
            for (int s = 0; s < 2; ++s)
                for (int c = 0; c < 3; ++c) {
                    // A 4-bit value n stands for n * 17, which takes 15 to exactly 255. A mean of
                    // 100 rounds to 6, giving a base of 102.
                    q[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] = std::clamp(static_cast<int>(std::lround(mean[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] / 17.0)), 0, 15);
                    base[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] = q[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] * 17;
                }
            const SubFit a = fit_half(p, flip, 0, base[0]), b = fit_half(p, flip, 1, base[1]);
            if (a.error + b.error < best.error) {
                // Bit 1 stays 0 here, which is how decode tells this mode from the differential
                // one; bit 0 holds the flip.
                std::uint64_t hi = static_cast<std::uint64_t>(q[0][0]) << 28 | static_cast<std::uint64_t>(q[1][0]) << 24 |
                                   static_cast<std::uint64_t>(q[0][1]) << 20 | static_cast<std::uint64_t>(q[1][1]) << 16 |
                                   static_cast<std::uint64_t>(q[0][2]) << 12 | static_cast<std::uint64_t>(q[1][2]) << 8 |
                                   static_cast<std::uint64_t>(a.table) << 5 | static_cast<std::uint64_t>(b.table) << 2 |
                                   static_cast<std::uint64_t>(flip);
                best = {a.error + b.error, hi << 32 | index_bits(a, b, flip != 0)};
            }
        }
        // Differential: a 5-bit colour and a 3-bit signed step to the other. The
        // step is kept within -4..3, or a newer decoder reads another mode.
        {
            std::array<int, 3> q0{}, q1{}, d{};
            std::array<std::array<int, 3>, 2> base{};
            for (int c = 0; c < 3; ++c) {
                const auto cc = static_cast<std::size_t>(c);
                q0[cc] = std::clamp(static_cast<int>(std::lround(mean[0][cc] * 31.0 / 255.0)), 0, 31);
                const int want = std::clamp(static_cast<int>(std::lround(mean[1][cc] * 31.0 / 255.0)), 0, 31);
                // A large difference between the halves is cut short: 10 and 20 give a step of 3
                // and a second value of 13, not 20. The error comparison then decides whether this
                // mode still beats the individual one.
                d[cc] = std::clamp(want - q0[cc], -4, 3);
                q1[cc] = q0[cc] + d[cc];  // stays in 0..31: q0 and want are
                // Repeating the top three bits at the bottom spreads 5 bits over the full byte: 16
                // becomes 132 and 31 becomes 255.
                base[0][cc] = q0[cc] << 3 | q0[cc] >> 2;
                base[1][cc] = q1[cc] << 3 | q1[cc] >> 2;
            }
            const SubFit a = fit_half(p, flip, 0, base[0]), b = fit_half(p, flip, 1, base[1]);
            if (a.error + b.error < best.error) {
                // Keeps the low three bits of the two's complement form, so -1 is stored as 7 and
                // -4 as 4. Decode subtracts 8 from values of 4 or more to get them back.
                auto step = [](int v) { return static_cast<std::uint64_t>(v & 7); };
                std::uint64_t hi = static_cast<std::uint64_t>(q0[0]) << 27 | step(d[0]) << 24 |
                                   static_cast<std::uint64_t>(q0[1]) << 19 | step(d[1]) << 16 |
                                   static_cast<std::uint64_t>(q0[2]) << 11 | step(d[2]) << 8 |
                                   static_cast<std::uint64_t>(a.table) << 5 | static_cast<std::uint64_t>(b.table) << 2 |
                                   std::uint64_t{1} << 1 | static_cast<std::uint64_t>(flip);
                best = {a.error + b.error, hi << 32 | index_bits(a, b, flip != 0)};
            }
        }
    }
    return best.bits;
}

// Picks the closest of the eight modifiers for every pixel and returns the summed squared error
// for this base, multiplier and table. The chosen indices are written only when `indices` is not
// null.
long alpha_error(const Pixels& p, int base, int mult, int table, std::uint64_t* indices) {
    long error = 0;
    std::uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        long e_min = std::numeric_limits<long>::max();
        int k_min = 0;
        for (int k = 0; k < 8; ++k) {
            const long d = clamp_byte(base + kAlphaTables[table][k] * mult) - p[static_cast<std::size_t>(i)][3];
            if (d * d < e_min) {
                e_min = d * d;
                k_min = k;
            }
        }
        error += e_min;
        // Three bits per pixel, first pixel highest: pixel 0 takes bits 45 to 47 and pixel 15 bits
        // 0 to 2, leaving the top 16 bits to base, multiplier and table.
        bits |= static_cast<std::uint64_t>(k_min) << (45 - 3 * i);
    }
    if (indices) *indices = bits;
    return error;
}

// Finds the block's alpha range first. A flat block is stored exactly; otherwise each table is
// tried with a few multipliers and bases near the ones that would cover the range.
std::uint64_t encode_alpha(const Pixels& p) {
    int lo = 255, hi = 0;
    for (const auto& px : p) {
        lo = std::min(lo, px[3]);
        hi = std::max(hi, px[3]);
    }
    auto pack = [](int base, int mult, int table, std::uint64_t indices) {
        return static_cast<std::uint64_t>(base) << 56 | static_cast<std::uint64_t>(mult) << 52 |
               static_cast<std::uint64_t>(table) << 48 | indices;
    };
    // With a modifier of 0 for every pixel the base comes through unchanged, so fully opaque and
    // fully clear blocks lose nothing.
    if (lo == hi) {
        std::uint64_t idx = 0;
        for (int i = 0; i < 16; ++i) idx |= static_cast<std::uint64_t>(kZeroAlphaIndex) << (45 - 3 * i);
        return pack(lo, 1, kZeroAlphaTable, idx);
    }
    long best = std::numeric_limits<long>::max();
    std::uint64_t out = 0;
    for (int t = 0; t < 16; ++t) {
        const int span = kAlphaTables[t][7] - kAlphaTables[t][3];  // largest minus most negative
        // The multiplier that stretches the table's span over the range. For 0 to 255 and table 0
        // the span is 29, so 255 / 29 rounds to 9 and the loop tries 8, 9 and 10. It is kept at 1
        // or more because 0 would flatten the block to its base.
        const int m0 = std::clamp(static_cast<int>(std::lround(static_cast<double>(hi - lo) / span)), 1, 15);
        for (int m = std::max(1, m0 - 1); m <= std::min(15, m0 + 1); ++m) {
            // Lines up the middle of the scaled table with the middle of the range. In the same
            // example with multiplier 9 this is 127.5 + 4.5 = 132, and bases 130 to 134 are tried
            // to make up for rounding.
            const int b0 = static_cast<int>(std::lround((lo + hi) * 0.5 - (kAlphaTables[t][7] + kAlphaTables[t][3]) * m * 0.5));
            for (int b = b0 - 2; b <= b0 + 2; ++b) {
                // The base has eight bits in the packed word; a value outside 0 to 255 would spill
                // into or past its neighbours.
                const int base = std::clamp(b, 0, 255);
                std::uint64_t idx = 0;
                const long e = alpha_error(p, base, m, t, &idx);
                if (e < best) {
                    best = e;
                    out = pack(base, m, t, idx);
                }
            }
        }
    }
    return out;
}

// Writes the most significant byte first by shifting, so the stored order does not depend on the
// machine's byte order; get_be is its inverse.
void put_be(std::uint64_t v, std::uint8_t* out) {
    for (int b = 0; b < 8; ++b) out[b] = static_cast<std::uint8_t>(v >> (56 - 8 * b));
}

std::uint64_t get_be(const std::uint8_t* in) {
    std::uint64_t v = 0;
    for (int b = 0; b < 8; ++b) v = v << 8 | in[b];
    return v;
}

// Rounds up to whole blocks: 4 pixels need one, 5 need two. A side of 0 or less counts as one
// block.
int blocks_across(int side) { return (std::max(side, 1) + 3) / 4; }

// The sRGB curve, with its straight piece near black; from_linear goes the other way and clamps
// first, so its result fits a byte.
float to_linear(int c) {
    const float v = static_cast<float>(c) / 255.f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

int from_linear(float v) {
    v = std::clamp(v, 0.f, 1.f);
    const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.f / 2.4f) - 0.055f;
    return static_cast<int>(std::lround(s * 255.f));
}

}  // namespace

// A 5 x 5 picture takes 2 x 2 blocks: 64 bytes with alpha, 32 without. Encode sizes its output by
// this and decode checks its input against it.
std::size_t level_size(int width, int height, bool alpha) {
    return static_cast<std::size_t>(blocks_across(width)) * static_cast<std::size_t>(blocks_across(height)) *
           (alpha ? 16u : 8u);
}

// Expects both sides to be at least 1 and `rgba` to hold width * height * 4 bytes. Blocks are
// written left to right, then row by row, in the order of the picture's own rows.
std::vector<std::uint8_t> encode(const std::uint8_t* rgba, int width, int height, bool alpha) {
    std::vector<std::uint8_t> out(level_size(width, height, alpha));
    std::uint8_t* at = out.data();
    for (int by = 0; by < blocks_across(height); ++by)
        for (int bx = 0; bx < blocks_across(width); ++bx) {
            Pixels p{};
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y) {
                    // A picture narrower than a block repeats its edge into the padding.
                    const int sx = std::min(bx * 4 + x, width - 1), sy = std::min(by * 4 + y, height - 1);
                    const std::uint8_t* s = rgba + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sx)) * 4;
                    p[static_cast<std::size_t>(x * 4 + y)] = {s[0], s[1], s[2], s[3]};
                }
            // The alpha word comes before the colour word, and decode reads them in that order.
            if (alpha) {
                put_be(encode_alpha(p), at);
                at += 8;
            }
            put_be(encode_colour(p), at);
            at += 8;
        }
    return out;
}

// Returns false with a message in `error` when the size does not match or a block uses another
// mode. A size mismatch leaves `rgba` untouched; an unread mode stops midway, with the blocks
// before it already written.
bool decode(const std::uint8_t* blocks, std::size_t size, int width, int height, bool alpha,
            std::vector<std::uint8_t>& rgba, std::string& error) {
    // The exact size match is what keeps the block reads below inside the input, as the loops
    // advance without checking again.
    if (width <= 0 || height <= 0 || size != level_size(width, height, alpha)) {
        error = "ETC2 data of " + std::to_string(size) + " bytes does not fit " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    const std::uint8_t* at = blocks;
    for (int by = 0; by < blocks_across(height); ++by)
        for (int bx = 0; bx < blocks_across(width); ++bx) {
            std::array<int, 16> a{};
            // Without an alpha word every pixel is opaque.
            a.fill(255);
            if (alpha) {
                const std::uint64_t v = get_be(at);
                at += 8;
                const int base = static_cast<int>(v >> 56), mult = static_cast<int>(v >> 52 & 15), table = static_cast<int>(v >> 48 & 15);
                for (int i = 0; i < 16; ++i)
                    a[static_cast<std::size_t>(i)] = clamp_byte(base + kAlphaTables[table][v >> (45 - 3 * i) & 7] * mult);
            }
            const std::uint64_t v = get_be(at);
            at += 8;
            const auto hi = static_cast<std::uint32_t>(v >> 32), lo = static_cast<std::uint32_t>(v);
            const bool diff = hi >> 1 & 1, flip = hi & 1;
            std::array<std::array<int, 3>, 2> base{};
            for (int c = 0; c < 3; ++c) {
                const auto cc = static_cast<std::size_t>(c);
                if (diff) {
                    const int q0 = static_cast<int>(hi >> (27 - 8 * c) & 31);
                    int d = static_cast<int>(hi >> (24 - 8 * c) & 7);
                    if (d >= 4) d -= 8;
                    const int q1 = q0 + d;
                    // A sum outside 0 to 31 is how the format signals its other modes. For
                    // example, a base of 30 with a step of 3 makes 33, so these bits must not be
                    // read as two colours.
                    if (q1 < 0 || q1 > 31) {
                        error = "an ETC2 block in a mode this decoder does not read (T, H or planar)";
                        return false;
                    }
                    base[0][cc] = q0 << 3 | q0 >> 2;
                    base[1][cc] = q1 << 3 | q1 >> 2;
                } else {
                    base[0][cc] = static_cast<int>(hi >> (28 - 8 * c) & 15) * 17;
                    base[1][cc] = static_cast<int>(hi >> (24 - 8 * c) & 15) * 17;
                }
            }
            const int tables[2] = {static_cast<int>(hi >> 5 & 7), static_cast<int>(hi >> 2 & 7)};
            for (int i = 0; i < 16; ++i) {
                const int x = bx * 4 + i / 4, y = by * 4 + i % 4;
                // Pixels in the padding of an edge block have no place in the picture; writing
                // them would land in the next row or past the end.
                if (x >= width || y >= height) continue;
                const int sub = in_sub_block(i, flip, 0) ? 0 : 1;
                const int k = static_cast<int>((lo >> (16 + i) & 1) << 1 | (lo >> i & 1));
                std::uint8_t* d = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
                for (int c = 0; c < 3; ++c)
                    d[c] = clamp_byte(base[static_cast<std::size_t>(sub)][static_cast<std::size_t>(c)] + modifier(tables[sub], k));
                d[3] = static_cast<std::uint8_t>(a[static_cast<std::size_t>(i)]);
            }
        }
    return true;
}

// Halves each side, rounding down but not below 1, until the level is 1 x 1; the first level is a
// copy of the input. An 8 x 2 picture gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1. Both sides must be at
// least 1.
std::vector<Level> mip_chain(const std::uint8_t* rgba, int width, int height, bool srgb) {
    std::vector<Level> out;
    out.push_back({width, height, std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)});
    std::array<float, 256> linear{};
    // A byte has only 256 values, so the curve is worked out once for each instead of for every
    // sample.
    for (int i = 0; i < 256; ++i) linear[static_cast<std::size_t>(i)] = srgb ? to_linear(i) : static_cast<float>(i) / 255.f;
    while (out.back().width > 1 || out.back().height > 1) {
        // `src` refers into `out`, and the push_back at the end of the loop may move the levels,
        // so it must not be used after that.
        const Level& src = out.back();
        Level dst{std::max(1, src.width / 2), std::max(1, src.height / 2), {}};
        dst.rgba.resize(static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(dst.height) * 4);
        for (int y = 0; y < dst.height; ++y)
            for (int x = 0; x < dst.width; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // The limit matters once a side has shrunk to 1: the single row or column
                        // is then sampled twice, and dividing by 4 still gives a true average.
                        const int sx = std::min(2 * x + dx, src.width - 1), sy = std::min(2 * y + dy, src.height - 1);
                        const std::uint8_t* s = src.rgba.data() + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.width) + static_cast<std::size_t>(sx)) * 4;
                        for (int c = 0; c < 3; ++c) sum[c] += linear[s[c]];
                        // Alpha is coverage, not colour, so it is averaged as it stands, without
                        // the curve.
                        sum[3] += static_cast<float>(s[3]);
                    }
                std::uint8_t* d = dst.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width) + static_cast<std::size_t>(x)) * 4;
                // Averaging in linear light keeps small levels from darkening: two black and two
                // white samples give 188 with srgb, where averaging the bytes directly gives 128.
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>(srgb ? from_linear(sum[c] / 4.f) : static_cast<int>(std::lround(sum[c] / 4.f * 255.f)));
                d[3] = static_cast<std::uint8_t>(std::lround(sum[3] / 4.f));
            }
        out.push_back(std::move(dst));
    }
    return out;
}

// Stops at the first pixel that is not fully opaque; a picture without pixels counts as having no
// alpha.
bool has_alpha(const std::uint8_t* rgba, int width, int height) {
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < n; ++i)
        if (rgba[i * 4 + 3] != 255) return true;
    return false;
}

}  // namespace engine::etc2
