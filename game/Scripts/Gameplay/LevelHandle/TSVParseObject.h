#pragma once
// One result of a level simulation, and the text form in which simulations report their settings.
#include <string>

namespace Tessary::Scripts::LevelHandle {

class TSVParseObject {
public:
    int id = 0, score = 0, stars = 0, level = 0, colors = 0, moves = 0;
    bool fail = false;
    int winChance = 0;
};

class JsonLevelSettings {
public:
    std::string level, colors, moves;

    // The three texts as decimal whole numbers into the result's level, colors and moves; raises
    // FormatException for a text that is not one.
    void JsonLevelSettingsToInt(TSVParseObject& result) const;
};

} // namespace Tessary::Scripts::LevelHandle
