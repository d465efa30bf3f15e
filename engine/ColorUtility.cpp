#include "engine/ColorUtility.h"

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty() || text.front() != '#') return false;
    text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    for (char c : text)
        if (HexDigit(c) < 0) return false;
    const bool shortForm = n == 3 || n == 4;
    auto channel = [&](size_t i) -> float {
        int value = shortForm ? HexDigit(text[i]) * 17 : HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]);
        return static_cast<float>(value) / 255.0f;
    };
    const size_t channels = shortForm ? n : n / 2;
    color = Color{channel(0), channel(1), channel(2), channels == 4 ? channel(3) : 1.0f};
    return true;
}

} // namespace engine
