/*
 * Converts hexadecimal colour text to float channels, checking prefix, length and every digit
 * before the result is assigned.
 */
#include "engine/ColorUtility.h"

#include "runtime/Text.h"

namespace engine {

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty() || text.front() != '#') return false;
    text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    for (char c : text)
        if (rt::HexDigitValue(c) < 0) return false;
    const bool shortForm = n == 3 || n == 4;
    auto channel = [&](size_t i) -> float {
        // Multiplying by 17 repeats a short digit: 8 becomes 0x88, or 136. A long pair such as F3
        // gives 15 * 16 + 3 = 243.
        int value = shortForm ? rt::HexDigitValue(text[i]) * 17 : rt::HexDigitValue(text[2 * i]) * 16 + rt::HexDigitValue(text[2 * i + 1]);
        return static_cast<float>(value) / 255.0f;
    };
    const size_t channels = shortForm ? n : n / 2;
    color = Color{channel(0), channel(1), channel(2), channels == 4 ? channel(3) : 1.0f};
    return true;
}

} // namespace engine
