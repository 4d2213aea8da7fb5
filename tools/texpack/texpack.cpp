// Packs the models' pictures for the phone: every picture inside a .glb under
// content/models/ becomes OUT/models/MODEL/IMAGE.ktx, ETC2 with its mipmaps
// (RGBA8 with an EAC alpha block where the picture has alpha). The phone's
// content sets "compressed_textures" to OUT's folder name and samples them as
// they are. Prints what the pictures take on the GPU both ways.
//
//     varnok_texpack CONTENT_DIR OUT_DIR [MODEL.glb...]   (models as named under models/; all by default)
#include <tiny_gltf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <vector>

#include "engine/render/etc2.h"
#include "engine/render/ktx.h"
#include "engine/render/texture.h"

namespace fs = std::filesystem;

namespace {

// Hands tinygltf the picture's bytes back just as they stand in the .glb, so that pack_model can
// run them through engine::decode_picture itself. Returning true tells the loader the image is
// fine; whether it really decodes is found out later.
bool keep_encoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                  int size, void*) {
    // A negative size becomes an empty range, since an end before the start would be undefined
    // behaviour.
    image->image.assign(bytes, bytes + std::max(size, 0));
    return true;
}

// Pictures a material reads as colour (sRGB), by image index.
std::set<int> colour_images(const tinygltf::Model& m) {
    // An image that serves both as colour and as data in different materials ends up in the set,
    // so it counts as colour.
    std::set<int> out;
    auto add = [&](int texture) {
        // The index is -1 where a material has no such texture. A texture without a source adds -1
        // to the set, which does no harm because images are looked up from 0.
        if (texture >= 0 && static_cast<std::size_t>(texture) < m.textures.size())
            out.insert(m.textures[static_cast<std::size_t>(texture)].source);
    };
    for (const auto& mat : m.materials) {
        // Only base colour and emissive are sRGB in glTF; normal, metallic-roughness and occlusion
        // maps hold linear values.
        add(mat.pbrMetallicRoughness.baseColorTexture.index);
        add(mat.emissiveTexture.index);
    }
    return out;
}

struct Totals {
    int pictures = 0;
    // Bytes: rgba and etc2 sum the pixel data of every mip level, while files also includes what
    // the KTX container adds.
    std::size_t rgba = 0, etc2 = 0, files = 0;
};

// Stops at the first picture that fails and returns false; files written before it stay on disk,
// and totals keeps their counts.
bool pack_model(const fs::path& glb, const fs::path& models_dir, const fs::path& out_dir, Totals& totals) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keep_encoded, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, glb.string())) {
        std::cerr << "varnok_texpack: " << glb.string() << ": " << err << "\n";
        return false;
    }
    const std::set<int> colour = colour_images(model);
    // The folder keeps the model's place under models/ (test/figure.glb -> models/test/figure/).
    const fs::path dir = out_dir / "models" / fs::relative(glb, models_dir).replace_extension();
    fs::create_directories(dir);
    for (std::size_t i = 0; i < model.images.size(); ++i) {
        const auto& img = model.images[i];
        std::string error;
        auto picture = engine::decode_picture(img.image.data(), img.image.size(), error);
        if (!picture) {
            std::cerr << "varnok_texpack: " << glb.string() << " picture " << i << ": " << error << "\n";
            return false;
        }
        const bool srgb = colour.count(static_cast<int>(i)) > 0;
        // Decided once on the full-size picture, because one KTX has one format: the same flag
        // picks the header format and the block layout for every level. A 1024x1024 level takes
        // 512 KB without alpha and 1 MB with it, against 4 MB as RGBA.
        const bool alpha = engine::etc2::has_alpha(picture->rgba.data(), picture->width, picture->height);
        engine::CompressedTexture packed{alpha ? engine::etc2::kRgba8 : engine::etc2::kRgb8, picture->width,
                                         picture->height, {}};
        for (const auto& level : engine::etc2::mip_chain(picture->rgba.data(), picture->width, picture->height, srgb)) {
            packed.levels.push_back(engine::etc2::encode(level.rgba.data(), level.width, level.height, alpha));
            totals.etc2 += packed.levels.back().size();
            totals.rgba += level.rgba.size();
        }
        const auto bytes = engine::write_ktx(packed);
        // Named by the image's index in the glTF, so reordering a model's images means packing it
        // again.
        const fs::path file = dir / (std::to_string(i) + ".ktx");
        std::ofstream f(file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::cerr << "varnok_texpack: cannot write " << file.string() << "\n";
            return false;
        }
        totals.files += bytes.size();
        ++totals.pictures;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: varnok_texpack CONTENT_DIR OUT_DIR [MODEL.glb...]\n";
        return 2;
    }
    const fs::path content = argv[1], out = argv[2];
    std::vector<fs::path> models;
    std::error_code ec;
    for (int i = 3; i < argc; ++i) {
        const fs::path named = content / "models" / argv[i];
        // All names are checked before any packing starts, so a mistyped one leaves no output
        // behind.
        if (!fs::is_regular_file(named)) {
            std::cerr << "varnok_texpack: no model " << named.string() << "\n";
            return 2;
        }
        models.push_back(named);
    }
    // If the models folder can't be opened, ec is set and the loop runs zero times.
    if (argc == 3)
        for (const auto& e : fs::recursive_directory_iterator(content / "models", ec))
            if (e.is_regular_file() && e.path().extension() == ".glb") models.push_back(e.path());
    if (ec || models.empty()) {
        std::cerr << "varnok_texpack: no models under " << (content / "models").string() << "\n";
        return 2;
    }
    // Directory iteration has no fixed order; sorting makes runs and their error messages
    // repeatable.
    std::sort(models.begin(), models.end());
    Totals totals;
    for (const auto& m : models)
        if (!pack_model(m, content / "models", out, totals)) return 1;
    // Binary megabytes: 4194304 bytes print as 4.0.
    auto mb = [](std::size_t n) { return static_cast<double>(n) / (1024.0 * 1024.0); };
    std::printf("varnok_texpack: %zu models, %d pictures: %.1f MB on the GPU as RGBA with mipmaps, %.1f MB as ETC2 "
                "(%.1f MB of files)\n",
                models.size(), totals.pictures, mb(totals.rgba), mb(totals.etc2), mb(totals.files));
    return 0;
}
