#include "engine/ui/text_shaping.h"

#include <fribidi.h>

#include <vector>

#include "engine/render/text_layout.h"

namespace engine {

namespace {

bool logical_arabic_letter(char32_t c) {
    return (c >= 0x0621 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D3);
}

void shape_line(std::u32string_view line, std::string& out) {
    if (line.empty()) return;
    std::vector<FriBidiChar> logical(line.begin(), line.end());
    std::vector<FriBidiChar> visual(logical.size() + 1, 0);
    FriBidiParType dir = FRIBIDI_PAR_ON;
    auto n = static_cast<FriBidiStrIndex>(logical.size());
    if (!fribidi_log2vis(logical.data(), n, &dir, visual.data(), nullptr, nullptr, nullptr)) {
        for (char32_t c : line) append_utf8(out, c);  // FriBidi refused: draw it as typed
        return;
    }
    // Shaping a ligature (lam-alef) leaves a zero-width filler in its place.
    for (FriBidiStrIndex i = 0; i < n; ++i)
        if (visual[static_cast<std::size_t>(i)] != FRIBIDI_CHAR_FILL) append_utf8(out, static_cast<char32_t>(visual[static_cast<std::size_t>(i)]));
}

}  // namespace

std::string shape_for_display(std::string_view logical_utf8) {
    std::u32string text = decode_utf8(logical_utf8);
    std::string out;
    out.reserve(logical_utf8.size());
    std::size_t from = 0;
    while (true) {
        std::size_t nl = text.find(U'\n', from);
        std::u32string_view line(text.data() + from, (nl == std::u32string::npos ? text.size() : nl) - from);
        shape_line(line, out);
        if (nl == std::u32string::npos) break;
        out += '\n';
        from = nl + 1;
    }
    return out;
}

bool needs_shaping(std::string_view utf8) {
    bool arabic = false;
    for (unsigned char c : utf8)
        if (c >= 0xD8 && c <= 0xDB) arabic = true;  // a lead byte of U+0600..U+06FF
    if (!arabic) return false;
    bool logical = false;
    for (char32_t cp : decode_utf8(utf8)) {
        // Presentation forms mean the text was shaped already; letters such as
        // hamza have none and stay as they are in shaped text.
        if ((cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF)) return false;
        if (logical_arabic_letter(cp)) logical = true;
    }
    return logical;
}

bool starts_right_to_left(std::string_view utf8) {
    for (char32_t cp : decode_utf8(utf8)) {
        FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(cp));
        if (FRIBIDI_IS_STRONG(t)) return FRIBIDI_IS_RTL(t);
    }
    return false;
}

}  // namespace engine
