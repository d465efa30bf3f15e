/*
 * Turns the tutorial asset's JSON into checked records and finds the record of a level.
 * Deserialize goes from levels to windows to each window's selection, and the readers start from
 * the structs' defaults, so a key left out keeps its default. What depends on the board or the
 * scene is left to TutorialManager::CheckSteps.
 */
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialSettings.h"

#include "engine/Console.h"
#include "engine/Resources.h"
#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::GameGUI {

namespace {
// An enumeration's number under key, within [0, last].
template <class E>
void ReadEnum(const Utils::JsonRead& read, const char* key, E& value, E last, const char* expected) {
    // Starting from the present value lets an absent key pass the check with its default.
    int number = static_cast<int>(value);
    read.Int(key, number);
    // last is itself allowed: with SelectColumn, 6 passes and 7 is refused. This needs an
    // enumeration numbered from 0 without gaps.
    if (number < 0 || number > static_cast<int>(last)) read.Fail(key, expected);
    value = static_cast<E>(number);
}

void ReadNonNegative(const Utils::JsonRead& read, const char* key, int& value) {
    read.Int(key, value);
    if (value < 0) read.Fail(key, "a number of at least 0");
}

TutorialSelection ReadSelection(const nlohmann::json& data) {
    Utils::JsonRead read(data, "TutorialSettings selection");
    TutorialSelection selection;
    ReadEnum(read, "selectionTypes", selection.selectionTypes, SelectionTypes::SelectColumn, "a selection type from 0 to 6");
    ReadNonNegative(read, "selectMatch", selection.selectMatch);
    ReadEnum(read, "condition", selection.condition, Conditions::LessOrEquals, "a condition from 0 to 4");
    ReadEnum(read, "selectBonusItemType", selection.selectBonusItemType, Items::BonusItemTypes::None,
             "a bonus type from 0 to 3");
    read.Bool("selectAllBlocks", selection.selectAllBlocks);
    read.Ints2("selectBlock", selection.selectBlock);
    // The upper bound waits for CheckSteps, since the board's size is not known here.
    if (selection.selectBlock.x < 0 || selection.selectBlock.y < 0) read.Fail("selectBlock", "a cell of at least (0, 0)");
    ReadNonNegative(read, "selectRowColumn", selection.selectRowColumn);
    return selection;
}

TutorialLevelDescription ReadWindow(const nlohmann::json& data) {
    Utils::JsonRead read(data, "TutorialSettings window");
    TutorialLevelDescription window;
    read.String("description", window.description);
    // Without a selection the step keeps DontSelectBlocks and reveals no blocks.
    if (read.Has("selection")) window.selection = ReadSelection(read.At("selection"));
    read.Bool("showButton", window.showButton);
    read.Template("tutorialPopup", window.tutorialPopup);
    if (!window.tutorialPopup) read.Fail("tutorialPopup", "the path of a popup template");
    read.Bool("noFade", window.noFade);
    read.String("uiHighlightObject", window.uiHighlightObject);
    ReadEnum(read, "showNextWindowOn", window.showNextWindowOn, ShowNextTutorial::None, "a follow-up from 0 to 2");
    return window;
}
} // namespace

const TutorialLevel* TutorialSettings::ForLevel(int level) const {
    // With two records for one level the first wins. The pointer leads into tutorials and holds
    // until that list changes.
    for (const TutorialLevel& entry : tutorials)
        if (entry.level == level) return &entry;
    return nullptr;
}

TutorialSettings* TutorialSettings::Load() {
    auto* settings = engine::Resources::Load<TutorialSettings>(kPath);
    if (!settings) engine::Console::LogError(std::string("TutorialSettings: the settings asset ") + kPath +
                                             " is missing or could not be read.");
    return settings;
}

void TutorialSettings::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "TutorialSettings");
    // Filled aside and moved in at the end, so a refused asset does not leave a half-read list in
    // tutorials.
    TutorialList list;
    for (const auto& entry : read.Array("tutorials")) {
        Utils::JsonRead levelRead(entry, "TutorialSettings level");
        TutorialLevel level;
        levelRead.Int("level", level.level);
        // The default of 0 fails too, so a record must name its level.
        if (level.level < 1) levelRead.Fail("level", "a level number of at least 1");
        for (const auto& window : levelRead.Array("windows")) level.windows.push_back(ReadWindow(window));
        list.push_back(std::move(level));
    }
    tutorials = std::move(list);
}

} // namespace Tessary::Scripts::GameGUI
