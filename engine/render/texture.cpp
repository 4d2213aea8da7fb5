/*
 * Turns names and encoded bytes into TextureData and hands out shared, cached results.
 * get_texture() and get_sprite() go through cached() to load_first(), which picks a file and gives
 * its bytes to decode_picture() or, for JSON, solid_sprite(); get_sprite_region() adds named parts
 * of an atlas. Decoded pixels are stored bottom row first, so pictures are flipped on the way in
 * and again when written as PNG. Decoders only fill `error`, and the lookups log it. Failures are
 * cached as well, so a missing file is not tried again.
 */
#include "engine/render/texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace engine {

vec4 TextureData::pixel(int x, int y) const {
    // Positions outside the picture read as transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return vec4{0.f};
    // Four bytes per pixel, row after row: in a picture 4 wide, x = 2, y = 1 starts at byte (1 * 4
    // + 2) * 4 = 24.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) * 4];
    return vec4{p[0], p[1], p[2], p[3]} / 255.f;
}

// `pixels` must hold w * h * 4 bytes. Rows are copied in reverse order: with h = 3, source row 0
// lands in row 2 and source row 2 in row 0.
void TextureData::set_pixels_top_down(int w, int h, const std::uint8_t* pixels) {
    width = w;
    height = h;
    std::size_t row = static_cast<std::size_t>(w) * 4;
    rgba.resize(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(h - 1 - y) * row], pixels + static_cast<std::size_t>(y) * row, row);
    ++version;
}

namespace {

// Takes over the stb buffer: the pixels are copied into the texture and the buffer is freed here,
// so the caller must not use it afterwards. A null buffer means that decoding failed.
std::shared_ptr<TextureData> from_stb(unsigned char* pixels, int w, int h, std::string& error) {
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return nullptr;
    }
    auto t = std::make_shared<TextureData>();
    t->set_pixels_top_down(w, h, pixels);
    stbi_image_free(pixels);
    return t;
}

// Makes a picture of a single colour. Left-out keys give white and 4 x 4; numbers out of range are
// clamped, while wrong types or lengths are errors.
std::shared_ptr<const TextureData> solid_sprite(std::string_view text, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    vec4 color{1.f};
    int size[2] = {4, 4};
    auto c = j.value("color", nlohmann::json::array({1, 1, 1, 1}));
    if (!c.is_array() || c.size() < 3 || c.size() > 4) {
        error = "\"color\" must be [r, g, b] or [r, g, b, a]";
        return nullptr;
    }
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (!c[i].is_number()) {
            error = "\"color\" must hold numbers";
            return nullptr;
        }
        // The clamp keeps the later conversion to a byte within 0 to 255.
        color[static_cast<int>(i)] = glm::clamp(c[i].get<float>(), 0.f, 1.f);
    }
    if (auto s = j.find("size"); s != j.end()) {
        if (!s->is_array() || s->size() != 2 || !(*s)[0].is_number_integer() || !(*s)[1].is_number_integer()) {
            error = "\"size\" must be [width, height]";
            return nullptr;
        }
        // The upper limit also keeps size[0] * size[1] within an int: at most 4096 * 4096 =
        // 16,777,216.
        size[0] = glm::clamp((*s)[0].get<int>(), 1, 4096);
        size[1] = glm::clamp((*s)[1].get<int>(), 1, 4096);
    }
    auto t = std::make_shared<TextureData>();
    t->width = size[0];
    t->height = size[1];
    t->rgba.resize(static_cast<std::size_t>(size[0] * size[1]) * 4);
    // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 * 255 = 127.5 becomes 128.
    for (std::size_t i = 0; i < t->rgba.size(); i += 4)
        for (int k = 0; k < 4; ++k) t->rgba[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(color[k] * 255.f + 0.5f);
    t->version = 1;
    return t;
}

using Cache = std::map<std::string, std::shared_ptr<const TextureData>, std::less<>>;

// One lookup per folder: found files are decoded once, missing ones reported once.
template <class Load>
std::shared_ptr<const TextureData> cached(Cache& cache, std::mutex& mutex, std::string_view name, Load&& load) {
    // The lock is held while load() runs, so a name is loaded once even when several threads ask
    // for it. load() must not come back to the same cache, as the mutex is not recursive.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto t = load();
    cache.emplace(std::string(name), t);
    return t;
}

// The first extension whose file exists decides the outcome. A file that is there but cannot be
// read or decoded is logged and ends the search; only a missing one moves on to the next
// extension.
std::shared_ptr<const TextureData> load_first(std::string_view dir, std::string_view kind, std::string_view name,
                                              std::initializer_list<const char*> exts) {
    for (const char* ext : exts) {
        std::string file = std::string(dir) + "/" + std::string(name) + ext, text, error;
        ContentRead read = read_content(file, text);
        if (read == ContentRead::missing) continue;
        std::shared_ptr<const TextureData> t;
        if (read == ContentRead::failed) error = "cannot read";
        else if (file.ends_with(".json")) t = solid_sprite(text, error);
        else t = decode_picture(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), error);
        if (!t) log_error(std::string(kind) + " '" + content_path(file) + "': " + error);
        return t;
    }
    log_error(std::string(kind) + " '" + std::string(name) + "' not found in " + content_path(dir));
    return nullptr;
}

}  // namespace

// Opens the path directly rather than through read_content(), and neither caches nor logs; the
// caller gets the reason in `error`.
std::shared_ptr<TextureData> load_picture_file(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read";
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode_picture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
}

namespace {
// The static inside the function is built on first use, so the folder can be set at any point of
// start-up. No lock guards the string, so it must not be changed while another thread loads
// pictures.
std::string& compressed_folder() {
    static std::string folder;
    return folder;
}
}  // namespace

void set_compressed_texture_folder(std::string folder) { compressed_folder() = std::move(folder); }
const std::string& compressed_texture_folder() { return compressed_folder(); }

// Null with `error` untouched means that there is no compressed picture to use; null with `error`
// set means that the file exists but could not be read or parsed. Image 2 of "tree.glb" is looked
// for at models/tree/2.ktx below the folder.
std::shared_ptr<TextureData> load_compressed_picture(std::string_view model, int image, std::string& error) {
    if (compressed_folder().empty() || image < 0) return nullptr;
    std::string stem(model);
    if (stem.ends_with(".glb")) stem.resize(stem.size() - 4);
    const std::string path = compressed_folder() + "/models/" + stem + "/" + std::to_string(image) + ".ktx";
    std::string bytes;
    switch (read_content(path, bytes)) {
        case ContentRead::missing: return nullptr;
        case ContentRead::failed: error = content_path(path) + " cannot be read"; return nullptr;
        case ContentRead::ok: break;
    }
    auto c = std::make_shared<CompressedTexture>();
    if (!read_ktx(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), *c, error)) {
        error = content_path(path) + ": " + error;
        return nullptr;
    }
    // rgba stays empty here: the picture's data is held only in `compressed`.
    auto t = std::make_shared<TextureData>();
    t->width = c->width;
    t->height = c->height;
    t->compressed = std::move(c);
    return t;
}

std::shared_ptr<TextureData> decode_picture(const std::uint8_t* data, std::size_t size, std::string& error) {
    // Each size test comes before its bytes are looked at, so short or empty data is not read past
    // its end. stb_image knows more formats than these two; the signatures keep the others out.
    const bool png = size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    if (!png && !jpeg) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    // stb_image takes the length as an int, so a larger size would not survive the casts below.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        error = "picture too large";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // This reads the dimensions without decoding the pixels, so an oversized picture is refused
    // before memory is spent on it.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return nullptr;
    }
    if (w < 1 || h < 1 || w > kMaxTextureSide || h > kMaxTextureSide) {
        error = std::to_string(w) + " x " + std::to_string(h) + " pixels, over the renderer's limit of " +
                std::to_string(kMaxTextureSide) + " a side";
        return nullptr;
    }
    // The last argument asks for four channels whatever the file holds, which is the layout
    // set_pixels_top_down() copies; `n` still receives the file's own count.
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    return from_stb(pixels, w, h, error);
}

// The empty extension comes first, so "wall.png" finds that very file, while "wall" goes on to
// "wall.png" and then "wall.jpg".
std::shared_ptr<const TextureData> get_texture(std::string_view name) {
    static std::mutex mutex;
    static Cache cache;
    if (name.empty()) return nullptr;
    return cached(cache, mutex, name, [&] {
        return load_first("textures", "texture", name, {"", ".png", ".jpg"});
    });
}

// An extension is added in both tries, so names are given without one; a PNG wins over a JSON file
// of the same name.
std::shared_ptr<const TextureData> get_sprite(std::string_view name) {
    static std::mutex mutex;
    static Cache cache;
    if (name.empty()) return nullptr;
    return cached(cache, mutex, name, [&] {
        return load_first("sprites", "sprite", name, {".png", ".json"});
    });
}

namespace {

using Regions = std::map<std::string, std::pair<vec2, vec2>, std::less<>>;

// The parts an atlas manifest lists, as uv boxes; empty with `error` set when malformed.
Regions parse_atlas(const std::string& text, std::string& error) {
    Regions out;
    auto j = nlohmann::json::parse(text, nullptr, false);
    // end() stands for "not found" when the document is not an object, so bad syntax and missing
    // keys meet in the one test below.
    auto size = j.is_object() ? j.find("size") : j.end();
    auto regions = j.is_object() ? j.find("regions") : j.end();
    if (size == j.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
        !(*size)[1].is_number() || regions == j.end() || !regions->is_object()) {
        error = "needs \"size\": [w, h] and \"regions\": {name: [x, y, w, h]}";
        return out;
    }
    float w = (*size)[0].get<float>(), h = (*size)[1].get<float>();
    if (w <= 0.f || h <= 0.f) {
        error = "\"size\" must be positive";
        return out;
    }
    for (auto& [name, r] : regions->items()) {
        if (!r.is_array() || r.size() != 4 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() ||
            !r[3].is_number()) {
            error = "region '" + name + "' must be [x, y, w, h]";
            // One bad region discards those already read, so a manifest is taken whole or not at
            // all.
            return {};
        }
        // On a 64 x 32 sheet, [16, 8, 16, 8] spans u from 16/64 = 0.25 to 32/64 = 0.5, and v from
        // 1 - 16/32 = 0.5 to 1 - 8/32 = 0.75.
        float x = r[0].get<float>(), y = r[1].get<float>(), rw = r[2].get<float>(), rh = r[3].get<float>();
        // Rows run top down in the manifest and bottom up in the texture.
        out.emplace(name, std::pair{vec2{x / w, 1.f - (y + rh) / h}, vec2{(x + rw) / w, 1.f - y / h}});
    }
    return out;
}

}  // namespace

// "atlas:part" is split at the first colon; a name without one is a plain sprite. A region without
// a texture is returned when the atlas picture or the part is missing.
SpriteRegion get_sprite_region(std::string_view name) {
    auto colon = name.find(':');
    if (colon == std::string_view::npos) return {get_sprite(name)};
    std::string_view atlas = name.substr(0, colon), part = name.substr(colon + 1);
    static std::mutex mutex;
    static std::map<std::string, Regions, std::less<>> manifests;
    static std::map<std::string, bool, std::less<>> reported;
    // Fetched before the lock below is taken: get_sprite() has a mutex of its own, and this way
    // the two are not held together.
    auto texture = get_sprite(atlas);
    std::lock_guard lock(mutex);
    auto it = manifests.find(atlas);
    if (it == manifests.end()) {
        std::string file = "sprites/" + std::string(atlas) + ".atlas.json", text, error;
        Regions regions;
        if (read_content(file, text) != ContentRead::ok) error = "cannot read";
        else regions = parse_atlas(text, error);
        if (!error.empty()) log_error("sprite atlas '" + content_path(file) + "': " + error);
        // A manifest that failed is stored with no regions, so it is not read again and its parts
        // are simply not found.
        it = manifests.emplace(std::string(atlas), std::move(regions)).first;
    }
    auto r = it->second.find(part);
    if (r == it->second.end() || !texture) {
        // get_sprite() has already logged a missing picture, so only a missing part is reported
        // here, once for each full name.
        if (texture && !reported[std::string(name)]) {
            reported[std::string(name)] = true;
            log_error("sprite '" + std::string(name) + "': no part '" + std::string(part) + "' in atlas '" +
                      std::string(atlas) + "'");
        }
        return {};
    }
    return {texture, r->second.first, r->second.second};
}

// The static outlives the call, which lets Renderer::texture_data() pass this on by reference.
const std::shared_ptr<const TextureData>& white_texture() {
    static const std::shared_ptr<const TextureData> white = [] {
        auto t = std::make_shared<TextureData>();
        t->width = t->height = 1;
        t->rgba = {255, 255, 255, 255};
        t->version = 1;
        return t;
    }();
    return white;
}

// stb_image_write expects the top row first, so the rows are reversed into a copy and the caller's
// buffer is left as it was. That buffer must hold width * height * 4 bytes.
bool write_png(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgba_bottom_up,
               std::string& error) {
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> top_down(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&top_down[static_cast<std::size_t>(y) * row],
                    rgba_bottom_up + static_cast<std::size_t>(height - 1 - y) * row, row);
    if (!stbi_write_png(path.c_str(), width, height, 4, top_down.data(), static_cast<int>(row))) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace engine
