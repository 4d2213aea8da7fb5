#pragma once
// ETC2, the block-compressed texture format every GL ES 3.0 phone samples
// natively: 4 bits a pixel for colour (RGB8), 8 with alpha (RGBA8, an EAC alpha
// block before each colour block). A phone keeps a quarter (or an eighth) of the
// memory an RGBA picture takes and reads it faster.
//
// The encoder writes the two block modes ETC2 shares with its predecessor
// (individual and differential colours), which every decoder reads; the decoder
// reads what this encoder writes (a software fallback where a desktop driver
// has no ETC2) and refuses the other modes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::etc2 {

// GL internal formats (GL ES 3.0, desktop GL 4.3).
constexpr unsigned kRgb8 = 0x9274, kSrgb8 = 0x9275, kRgba8 = 0x9278, kSrgb8Alpha8 = 0x9279;

// Bytes of one level of width x height: 8 (RGB) or 16 (RGBA) a 4 x 4 block.
std::size_t level_size(int width, int height, bool alpha);

// Encodes RGBA rows (in the order given, 4 bytes a pixel) into blocks in the
// same order; with `alpha` false the alpha channel is dropped.
std::vector<std::uint8_t> encode(const std::uint8_t* rgba, int width, int height, bool alpha);

// Decodes blocks written by encode() into RGBA rows; false with `error` for a
// size mismatch or a block mode this encoder does not write.
bool decode(const std::uint8_t* blocks, std::size_t size, int width, int height, bool alpha,
            std::vector<std::uint8_t>& rgba, std::string& error);

// The mipmap chain of a picture, level 0 first, each half the last (at least 1),
// down to 1 x 1: a 2 x 2 box filter, in linear light for a colour picture
// (`srgb`), so dark edges do not grow as it shrinks.
struct Level {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
std::vector<Level> mip_chain(const std::uint8_t* rgba, int width, int height, bool srgb);

// True when any pixel's alpha is below 255.
bool has_alpha(const std::uint8_t* rgba, int width, int height);

}  // namespace engine::etc2
