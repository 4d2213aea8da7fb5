/*
 * Turns UTF-8 text into positioned glyph quads. layout_text() decodes the text to code points,
 * splits it at newlines, passes the paragraphs to break_paragraph(), then walks the resulting
 * lines from top to bottom with a pen and a baseline. Coordinates have y pointing up from the
 * bottom of the box, so the baseline falls by one line height per line. Measuring and placing must
 * add up advances and kerning the same way, or centred and right-aligned lines would drift.
 */
#include "engine/render/text_layout.h"

#include <cmath>

#include "engine/render/font.h"

namespace engine {

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes, or -1 for a byte that
        // cannot start a sequence. For C3 A9, C3 >> 5 is 6, so one byte follows; 3 shifted left by
        // 6, or'ed with 29 hex, gives U+00E9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // malformed.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The reverse of the decoder: U+00E9 becomes C0 | 3 = C3, then 80 | 29 = A9 in hex.
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

namespace {

float run_width(Font& font, std::u32string_view run, int px) {
    float w = 0.f;
    for (std::size_t i = 0; i < run.size(); ++i) {
        w += font.glyph(run[i], px).advance;
        if (i + 1 < run.size()) w += font.kerning(run[i], run[i + 1], px);
    }
    return w;
}

// Greedy breaking at spaces; a word longer than the width keeps a line to itself.
void break_paragraph(Font& font, std::u32string_view para, int px, float width, std::vector<std::u32string>& lines) {
    // A paragraph that fits is kept as it is. An empty one also lands here and adds an empty line,
    // which preserves blank lines in the text.
    if (width <= 0.f || run_width(font, para, px) <= width) {
        lines.emplace_back(para);
        return;
    }
    std::u32string line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t end = para.find(U' ', i);
        if (end == std::u32string_view::npos) end = para.size();
        std::u32string_view word = para.substr(i, end - i);
        std::u32string candidate = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
        // The whole candidate is measured again, so the space and the kerning around it count. An
        // empty line accepts any word, which is how an overlong word gets through.
        if (!line.empty() && run_width(font, candidate, px) > width) {
            lines.push_back(line);
            line = std::u32string(word);
        } else {
            line = std::move(candidate);
        }
        // Steps over the space, so the one at a break appears on neither line. After the last word
        // i passes the end and the loop stops.
        i = end + 1;
    }
    lines.push_back(line);
}

}  // namespace

TextLayout layout_text(Font& font, std::string_view utf8, int px, vec2 box, TextAlignment alignment, bool wrap) {
    TextLayout out;
    if (px <= 0) return out;
    std::u32string text = decode_utf8(utf8);
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find(U'\n', start);
        std::u32string_view para = std::u32string_view(text).substr(start, nl == std::u32string::npos ? nl : nl - start);
        // Drops the carriage return of a CR LF line ending.
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        break_paragraph(font, para, px, wrap ? box.x : 0.f, lines);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    float line_h = font.line_height(px);
    out.size.y = line_h * static_cast<float>(lines.size());
    // Relies on the enum's order of three columns per row: middle_right is 5, so column 2 and row
    // 1.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // The top edge of the text block. With a box 100 high and text 40 high it is 100, 70 or 40 for
    // upper, middle and lower.
    float top = row == 0 ? box.y : row == 1 ? (box.y + out.size.y) * 0.5f : out.size.y;
    float baseline = top - font.ascent(px);
    for (auto& line : lines) {
        float w = run_width(font, line, px);
        out.size.x = std::max(out.size.x, w);
        float pen = column == 0 ? 0.f : column == 1 ? (box.x - w) * 0.5f : box.x - w;
        pen = std::round(pen);
        float y = std::round(baseline);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font.glyph(line[i], px);
            // A glyph without width, such as a blank, gets no quad but still moves the pen.
            if (g.size.x > 0.f) {
                GlyphQuad q;
                // The pen keeps its fraction between glyphs and is rounded only here, so rounding
                // errors do not add up along the line.
                q.min = vec2{std::round(pen), y} + g.offset;
                q.max = q.min + g.size;
                q.uv_min = g.uv_min;
                q.uv_max = g.uv_max;
                out.quads.push_back(q);
            }
            pen += g.advance;
            if (i + 1 < line.size()) pen += font.kerning(line[i], line[i + 1], px);
        }
        std::string s;
        for (char32_t cp : line) append_utf8(s, cp);
        out.lines.push_back(std::move(s));
        baseline -= line_h;
    }
    return out;
}

}  // namespace engine
