/*
 * Converts the three settings texts to integers through one strict parser, which throws on the
 * first text it rejects.
 */
#include "game/Scripts/Gameplay/LevelHandle/TSVParseObject.h"

#include "runtime/Exceptions.h"

#include <charconv>

namespace Tessary::Scripts::LevelHandle {

namespace {
int ParseDecimal(const std::string& text, const char* field) {
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) view.remove_suffix(1);
    const char* first = view.data();
    const char* last = first + view.size();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is skipped first.
    if (first != last && *first == '+') ++first;
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // " 12 " gives 12, while "12a" stops before the end, and blank or overflowing text fails too.
    if (view.empty() || ec != std::errc() || ptr != last)
        throw rt::FormatException(std::string("JsonLevelSettings: ") + field + " '" + text +
                                  "' is not a whole number.");
    return value;
}
} // namespace

// Fields are written in order, so a bad moves text leaves level and colors already changed.
void JsonLevelSettings::JsonLevelSettingsToInt(TSVParseObject& result) const {
    result.level = ParseDecimal(level, "level");
    result.colors = ParseDecimal(colors, "colors");
    result.moves = ParseDecimal(moves, "moves");
}

} // namespace Tessary::Scripts::LevelHandle
