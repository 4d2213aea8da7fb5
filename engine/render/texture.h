#pragma once
// Decoded RGBA pictures: textures (content/textures/), sprites (content/sprites/)
// and pictures set at run time. CPU data only; the renderer uploads what it draws.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/ktx.h"

namespace engine {

struct TextureData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom to top, 4 bytes per pixel
    // A phone's block-compressed copy with its mipmaps, read in place of the
    // pixels (which are then empty); rows bottom to top as well.
    std::shared_ptr<const CompressedTexture> compressed;
    // Bumped whenever the pixels change, so an uploaded copy knows it is stale.
    std::uint64_t version = 0;

    // The pixel at (x, y), origin bottom-left; 0 outside.
    vec4 pixel(int x, int y) const;
    // Replaces the pixels (top row first, as decoders and downloads give them).
    void set_pixels_top_down(int w, int h, const std::uint8_t* pixels);
};

// The widest and tallest picture the renderer takes: what the phones' GL ES 3.0
// drivers of the target class all upload (GL_MAX_TEXTURE_SIZE).
constexpr int kMaxTextureSide = 4096;

// Decodes a PNG or JPEG file; null with `error` set.
std::shared_ptr<TextureData> load_picture_file(const std::filesystem::path& path, std::string& error);
// Decodes an encoded PNG or JPEG picture held in memory; other formats, and a
// picture whose header declares more than kMaxTextureSide a side, are refused
// before any pixel is allocated.
std::shared_ptr<TextureData> decode_picture(const std::uint8_t* data, std::size_t size, std::string& error);

// The content folder holding block-compressed copies of the models' pictures
// (tools' texture packer writes FOLDER/models/MODEL/IMAGE.ktx); empty, the
// default, decodes the pictures inside the models.
void set_compressed_texture_folder(std::string folder);
const std::string& compressed_texture_folder();
// The compressed copy of picture `image` of model file `model` ("soldier.glb"),
// or null when the folder is unset or holds none; a copy that does not read is
// null with `error` set.
std::shared_ptr<TextureData> load_compressed_picture(std::string_view model, int image, std::string& error);

// content/textures/NAME (.png, .jpg or as given). Cached; null with one log line.
std::shared_ptr<const TextureData> get_texture(std::string_view name);
// content/sprites/NAME.png, or NAME.json {"color": [r, g, b, a], "size": [w, h]}
// for a solid-colour sprite. Cached; null with one log line. Empty names are null
// without a line (a plain coloured rectangle).
std::shared_ptr<const TextureData> get_sprite(std::string_view name);
// A part of a sprite: the picture and the uv box of the part (0..1, v up).
struct SpriteRegion {
    std::shared_ptr<const TextureData> texture;
    vec2 uv_min{0.f};
    vec2 uv_max{1.f};
};
// "NAME" is the whole of get_sprite(NAME); "ATLAS:PART" is the part PART of the
// atlas content/sprites/ATLAS.png, whose parts content/sprites/ATLAS.atlas.json
// lists as {"size": [w, h], "regions": {"PART": [x, y, w, h]}} in pixels from the
// top left. Cached; a null texture with one log line when either is missing.
SpriteRegion get_sprite_region(std::string_view name);
// A 1 x 1 white picture (untextured drawing).
const std::shared_ptr<const TextureData>& white_texture();

// Writes RGBA rows (bottom to top) as a PNG file; false with `error` set.
bool write_png(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba_bottom_up,
               std::string& error);

}  // namespace engine
