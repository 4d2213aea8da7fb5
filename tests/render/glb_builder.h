#pragma once
// Small glTF binary files made in code, so model tests need no committed binary:
// the JSON is written as the test gives it, the buffer from typed arrays.
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::test {

class GlbBuilder {
public:
    nlohmann::json gltf = {{"asset", {{"version", "2.0"}}}};

    // A buffer view of raw bytes; its index.
    int view(const void* data, std::size_t size) {
        while (bin_.size() % 4) bin_.push_back('\0');
        std::size_t offset = bin_.size();
        bin_.append(static_cast<const char*>(data), size);
        gltf["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        return static_cast<int>(gltf["bufferViews"].size()) - 1;
    }
    // An accessor over new data; its index.
    template <class T>
    int accessor(const std::vector<T>& values, const char* type, int component_type, std::size_t count) {
        int v = view(values.data(), values.size() * sizeof(T));
        gltf["accessors"].push_back({{"bufferView", v}, {"componentType", component_type}, {"count", count}, {"type", type}});
        return static_cast<int>(gltf["accessors"].size()) - 1;
    }
    int floats(const std::vector<float>& v, const char* type, int comps) {
        return accessor(v, type, 5126, v.size() / static_cast<std::size_t>(comps));
    }
    int indices(const std::vector<std::uint16_t>& v) { return accessor(v, "SCALAR", 5123, v.size()); }
    int joints(const std::vector<std::uint8_t>& v) { return accessor(v, "VEC4", 5121, v.size() / 4); }

    // The .glb file: header, JSON chunk, binary chunk (buffer 0, unless the test
    // set "buffers" itself).
    std::vector<std::uint8_t> bytes() {
        if (!bin_.empty() && !gltf.contains("buffers")) gltf["buffers"] = {{{"byteLength", bin_.size()}}};
        std::string json = gltf.dump();
        while (json.size() % 4) json.push_back(' ');
        std::string bin = bin_;
        while (bin.size() % 4) bin.push_back('\0');
        // Starts with the magic: inserting it into an empty vector is taken by GCC 12
        // at -O3 for a write into nothing (a false -Wstringop-overflow).
        std::vector<std::uint8_t> out{'g', 'l', 'T', 'F'};
        auto u32 = [&out](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        std::size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
        u32(2);
        u32(static_cast<std::uint32_t>(total));
        u32(static_cast<std::uint32_t>(json.size()));
        u32(0x4E4F534Au);  // JSON
        out.insert(out.end(), json.begin(), json.end());
        if (!bin.empty()) {
            u32(static_cast<std::uint32_t>(bin.size()));
            u32(0x004E4942u);  // BIN
            out.insert(out.end(), bin.begin(), bin.end());
        }
        return out;
    }

private:
    std::string bin_;
};

}  // namespace engine::test
