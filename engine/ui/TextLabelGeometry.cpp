// The rich-text label's glyph geometry and mesh.
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {
// The parsed text as code points, split into lines at line feeds (which stay, at the end of their line).
std::vector<std::vector<std::string>> Lines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    if (text.empty()) return lines;
    // A line is open from the start and each break opens another, so "a\n" gives two lines, the
    // second empty, matching the count in preferredHeight().
    lines.emplace_back();
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        // Takes the lead byte and the continuation bytes after it. Since n starts at 1, malformed
        // text still moves forward.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        std::string cp = text.substr(i, n);
        i += n;
        lines.back().push_back(cp);
        if (cp == "\n") lines.emplace_back();
    }
    return lines;
}

bool IsWhiteSpace(const std::string& cp) {
    return cp == " " || cp == "\t" || cp == "\n" || cp == "\r";
}

int Column(TextAlignment a) {
    switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
        return 0;
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
        return 1;
    default:
        return 2;
    }
}

int Row(TextAlignment a) {
    switch (a) {
    case TextAlignment::TopLeft:
    case TextAlignment::Top:
    case TextAlignment::TopRight:
        return 0;
    case TextAlignment::Left:
    case TextAlignment::Center:
    case TextAlignment::Right:
        return 1;
    default:
        return 2;
    }
}
} // namespace

Rect TextLabel::bounds() const {
    auto* rt = rectTransform();
    return rt ? rt->rect() : Rect();
}

void TextLabel::ForceMeshUpdate() {
    // Fitted first, because the advance and line height below are taken from the font size.
    if (_autoSizing) FitFontSize();
    const float advance = _fontSize * kAdvance;
    const float lineHeight = _fontSize * kLineHeight;
    const Rect area = bounds();
    auto lines = Lines(GetParsedText());
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    const int row = Row(alignment), column = Column(alignment);
    // Y grows upwards, so this is the upper edge of the whole block. With two lines of 24 in a
    // rectangle from -50 to 50 it is 50 for the top row, 24 for the middle and -2 for the bottom,
    // where the last line ends at -50.
    float top = row == 0   ? area.yMax()
                : row == 1 ? area.center().y + blockHeight / 2
                           : area.yMin() + blockHeight;

    TextInfo info;
    info.meshInfo.resize(1);
    auto& vertices = info.meshInfo[0].vertices;
    for (size_t l = 0; l < lines.size(); ++l) {
        const auto& line = lines[l];
        int drawn = 0;
        // Spaces count towards the width, trailing ones included, so they shift a centred or
        // right-aligned line; the line break does not.
        for (const auto& cp : line)
            if (cp != "\n") ++drawn;
        const float width = static_cast<float>(drawn) * advance;
        float x = column == 0 ? area.xMin() : column == 1 ? area.center().x - width / 2 : area.xMax() - width;
        const float lineTop = top - static_cast<float>(l) * lineHeight;
        // Splits the spare line height evenly above and below the glyph: at font size 10 a line is
        // 12 high and the inset is 1.
        const float glyphTop = lineTop - (lineHeight - _fontSize) / 2;
        const float glyphBottom = glyphTop - _fontSize;
        for (const auto& cp : line) {
            TextCharacterInfo c;
            c.character = cp;
            c.lineNumber = static_cast<int>(l);
            c.isVisible = !IsWhiteSpace(cp);
            // A character without a quad gets the index where the next quad would start, which may
            // be past the end, so check isVisible before using it.
            c.vertexIndex = static_cast<int>(vertices.size());
            // A line break gets zero width, so its corners collapse onto the end of the line.
            const float right = cp == "\n" ? x : x + advance;
            c.bottomLeft = {x, glyphBottom, 0};
            c.topLeft = {x, glyphTop, 0};
            c.topRight = {right, glyphTop, 0};
            c.bottomRight = {right, glyphBottom, 0};
            if (c.isVisible) {
                vertices.push_back(c.bottomLeft);
                vertices.push_back(c.topLeft);
                vertices.push_back(c.topRight);
                vertices.push_back(c.bottomRight);
            }
            x = right;
            info.characterInfo.push_back(std::move(c));
        }
    }
    info.characterCount = static_cast<int>(info.characterInfo.size());
    info.lineCount = static_cast<int>(lines.size());
    _textInfo = std::move(info);
    // A copy, so later edits to textInfo() leave the mesh alone until UpdateVertexData().
    _mesh = _textInfo.meshInfo;
    _havePropertiesChanged = false;
    SetVerticesDirty();
    // Raised last, so listeners find the new geometry, the mesh and the cleared flag in place.
    TextChanged->Raise(this);
}

void TextLabel::UpdateVertexData() {
    // Replaces the whole mesh. TextChanged is not raised, so a listener of that event can push its
    // edits from here without triggering itself.
    _mesh = _textInfo.meshInfo;
    ++_vertexPushes;
    SetVerticesDirty();
}

} // namespace engine
