/*
 * Keeps a list of live text objects and produces their glyph rectangles. local_quads() lays the
 * text out in pixels at the fixed size kPixels, then scales the result to local units, so
 * font_size and character_size change the scale and not the glyphs requested.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/render/font.h"

namespace engine {

namespace {
std::vector<TextMesh*>& text_meshes() {
    static std::vector<TextMesh*> list;
    return list;
}
}  // namespace

TextMesh::TextMesh() { text_meshes().push_back(this); }

TextMesh::~TextMesh() { std::erase(text_meshes(), this); }

const std::vector<TextMesh*>& TextMesh::all() { return text_meshes(); }

std::vector<GlyphQuad> TextMesh::local_quads() const {
    // A zero-sized box: the anchor says which corner or edge sits at the origin.
    TextLayout layout = layout_text(Font::ui(), text, kPixels, vec2{0.f}, anchor, false);
    // With the defaults, 1 x 13 / 10 / 48 is about 0.027 units per pixel, so 48 pixels span 1.3
    // units.
    float unit = character_size * static_cast<float>(font_size) / 10.f / static_cast<float>(kPixels);
    for (auto& q : layout.quads) {
        q.min *= unit;
        q.max *= unit;
    }
    return layout.quads;
}

VARNOK_REGISTER(TextMesh) {
    reg.field("text", &TextMesh::text)
        .field("font_size", &TextMesh::font_size)
        .field("character_size", &TextMesh::character_size)
        .field("color", &TextMesh::color)
        .field("anchor", &TextMesh::anchor);
}

}  // namespace engine
