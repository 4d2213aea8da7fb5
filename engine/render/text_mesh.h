#pragma once
// Text placed in the world, facing -Z like a quad (readable from a camera
// looking along +Z). One line is about character_size x font_size / 10 units high.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/text_layout.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    int font_size = 13;
    float character_size = 1.f;
    vec4 color{1.f};
    TextAlignment anchor = TextAlignment::upper_left;

    TextMesh();
    ~TextMesh() override;

    // Glyph rectangles in the object's own XY plane, in local units.
    std::vector<GlyphQuad> local_quads() const;
    // The pixel size glyphs are rasterised at.
    static constexpr int kPixels = 48;

    static const std::vector<TextMesh*>& all();
};

}  // namespace engine
