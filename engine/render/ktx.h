#pragma once
// KTX 1.1 files holding a block-compressed texture and its mipmap levels, the
// container GL ES tools and drivers share. Only what the phone's textures use:
// one 2D image, no arrays or faces, little-endian.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct CompressedTexture {
    unsigned gl_format = 0;  // a compressed GL internal format (see etc2.h)
    int width = 0, height = 0;
    std::vector<std::vector<std::uint8_t>> levels;  // level 0 first
};

std::vector<std::uint8_t> write_ktx(const CompressedTexture& t);
// Reads the bytes of a file; false with `error` for anything but a well-formed
// 2D compressed texture whose levels are as large as their sizes need.
bool read_ktx(const std::uint8_t* data, std::size_t size, CompressedTexture& out, std::string& error);

}  // namespace engine
