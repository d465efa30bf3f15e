/*
 * Strips markup from the text and measures what is left with the fixed metric, afresh at each
 * call. Setters that change something mark vertices and layout dirty and raise the changed flag;
 * with auto-sizing on, the measurements are turned back into a font size.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {
bool IsTagName(const std::string& inner) {
    // "b", "/b", "color=#fff", "size=120%", "sprite name=x": a letter (after an optional '/') starts it.
    size_t i = inner[0] == '/' ? 1 : 0;
    // The cast is needed because isalpha is undefined for the negative values a UTF-8 byte can
    // have as a char.
    return i < inner.size() && std::isalpha(static_cast<unsigned char>(inner[i]));
}

int CodePoints(const std::string& s) {
    int count = 0;
    // Continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}
} // namespace

void TextLabel::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _havePropertiesChanged = true;
    SetVerticesDirty();
    SetLayoutDirty();
    if (_autoSizing) FitFontSize();
}

void TextLabel::SetAutoSizing(bool on) {
    _autoSizing = on;
    if (on) FitFontSize();
}

void TextLabel::FitFontSize() {
    // At least 1, so SetFontSize accepts the result; high is raised to low because clamp needs
    // ordered bounds.
    const float low = std::max(1.0f, std::floor(fontSizeMin));
    const float high = std::max(low, std::floor(fontSizeMax));
    // The text's extent at a font size of 1; both grow in proportion to the size.
    const float unitWidth = _fontSize > 0 ? preferredWidth() / _fontSize : 0;
    const float unitHeight = _fontSize > 0 ? preferredHeight() / _fontSize : 0;
    const Rect area = bounds();
    float size = high;
    if (unitWidth > 0 || unitHeight > 0) {
        // Eight characters on one line have unit width 4 and unit height 1.2; in a 100 × 50 area
        // that allows 25 by width and 41.6 by height, so the size is 25.
        const float byWidth = unitWidth > 0 ? area.width / unitWidth : high;
        const float byHeight = unitHeight > 0 ? area.height / unitHeight : high;
        size = std::clamp(std::floor(std::min(byWidth, byHeight)), low, high);
    }
    SetFontSize(size);
}

void TextLabel::SetFontSize(float size) {
    // Written as a negation so that NaN is refused too.
    if (!(size > 0) || size == _fontSize) return;
    _fontSize = size;
    _havePropertiesChanged = true;
    SetVerticesDirty();
    SetLayoutDirty();
}

std::string TextLabel::GetParsedText() const {
    if (!richText) return _text;
    std::string out;
    for (size_t i = 0; i < _text.size();) {
        if (_text[i] == '<') {
            size_t close = _text.find('>', i + 1);
            // An unclosed '<' and an empty "<>" stay as text. Only the first letter is tested, so
            // "x<y>z" becomes "xz".
            if (close != std::string::npos && close > i + 1) {
                std::string inner = _text.substr(i + 1, close - i - 1);
                if (IsTagName(inner)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(_text[i++]);
    }
    return out;
}

int TextLabel::characterCount() const {
    std::string parsed = GetParsedText();
    // Line breaks are left out here, though textInfo() counts them: "ab\nc" gives 3 here and 4
    // there.
    parsed.erase(std::remove(parsed.begin(), parsed.end(), '\n'), parsed.end());
    return CodePoints(parsed);
}

float TextLabel::preferredWidth() const {
    std::string parsed = GetParsedText();
    int widest = 0;
    size_t start = 0;
    // The bound is inclusive so that an empty last line is still visited; start then becomes size
    // + 1 and ends the loop.
    while (start <= parsed.size()) {
        size_t end = parsed.find('\n', start);
        if (end == std::string::npos) end = parsed.size();
        widest = std::max(widest, CodePoints(parsed.substr(start, end - start)));
        start = end + 1;
    }
    return widest * _fontSize * kAdvance;
}

float TextLabel::preferredHeight() const {
    std::string parsed = GetParsedText();
    if (parsed.empty()) return 0;
    int lines = 1 + static_cast<int>(std::count(parsed.begin(), parsed.end(), '\n'));
    return lines * _fontSize * kLineHeight;
}

} // namespace engine
