#pragma once
// The in-level tutorials' data (asset "Settings/TutorialSettings"): per level an ordered list of steps,
// each naming its popup template, its text, which blocks it reveals, the interface object it highlights
// and what moves the tutorial on. Read and checked when the asset loads: an unknown selection,
// condition, bonus or follow-up, a negative selection value or a step without a popup template refuses
// the asset with an error naming the key.
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/ScriptableObject.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::GameGUI {

enum class SelectionTypes : int {
    SelectMatch = 0,
    SelectBonus = 1,
    SelectAllBlocks = 2,
    SelectBlock = 3,
    DontSelectBlocks = 4,
    SelectRow = 5,
    SelectColumn = 6,
};
enum class Conditions : int { Equals = 0, MoreOrEquals = 1, More = 2, Less = 3, LessOrEquals = 4 };
enum class ShowNextTutorial : int { OnTouch = 0, AfterFinishMove = 1, None = 2 };

struct TutorialSelection {
    SelectionTypes selectionTypes = SelectionTypes::DontSelectBlocks;
    int selectMatch = 0;
    Conditions condition = Conditions::Equals;
    Items::BonusItemTypes selectBonusItemType = Items::BonusItemTypes::None;
    bool selectAllBlocks = false;
    engine::Vector2Int selectBlock{0, 0};
    int selectRowColumn = 0;
};

// One step.
struct TutorialLevelDescription {
    std::string description;
    TutorialSelection selection;
    bool showButton = false;
    engine::Prefab tutorialPopup;
    bool noFade = false;
    // Scene object names separated by "/": the root object, then the path below it; empty for none.
    std::string uiHighlightObject;
    ShowNextTutorial showNextWindowOn = ShowNextTutorial::OnTouch;
};
using TutorialNums = std::vector<TutorialLevelDescription>;

struct TutorialLevel {
    int level = 0;
    TutorialNums windows;
};
using TutorialList = std::vector<TutorialLevel>;

class TutorialSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kPath = "Settings/TutorialSettings";

    TutorialList tutorials;

    // The first record of the level; null when it has none.
    const TutorialLevel* ForLevel(int level) const;
    // The asset, loaded once; null (with an error logged) when it is missing or unreadable.
    static TutorialSettings* Load();

    void Deserialize(const nlohmann::json& data) override;
};

} // namespace Tessary::Scripts::GameGUI

RT_ENUM_NAMES(Tessary::Scripts::GameGUI::SelectionTypes,
              {Tessary::Scripts::GameGUI::SelectionTypes::SelectMatch, "SelectMatch"},
               {Tessary::Scripts::GameGUI::SelectionTypes::SelectBonus, "SelectBonus"},
               {Tessary::Scripts::GameGUI::SelectionTypes::SelectAllBlocks, "SelectAllBlocks"},
               {Tessary::Scripts::GameGUI::SelectionTypes::SelectBlock, "SelectBlock"},
               {Tessary::Scripts::GameGUI::SelectionTypes::DontSelectBlocks, "DontSelectBlocks"},
               {Tessary::Scripts::GameGUI::SelectionTypes::SelectRow, "SelectRow"},
               {Tessary::Scripts::GameGUI::SelectionTypes::SelectColumn, "SelectColumn"})
RT_ENUM_NAMES(Tessary::Scripts::GameGUI::Conditions, {Tessary::Scripts::GameGUI::Conditions::Equals, "Equals"},
              {Tessary::Scripts::GameGUI::Conditions::MoreOrEquals, "MoreOrEquals"},
              {Tessary::Scripts::GameGUI::Conditions::More, "More"},
              {Tessary::Scripts::GameGUI::Conditions::Less, "Less"},
              {Tessary::Scripts::GameGUI::Conditions::LessOrEquals, "LessOrEquals"})
RT_ENUM_NAMES(Tessary::Scripts::GameGUI::ShowNextTutorial,
              {Tessary::Scripts::GameGUI::ShowNextTutorial::OnTouch, "OnTouch"},
               {Tessary::Scripts::GameGUI::ShowNextTutorial::AfterFinishMove, "AfterFinishMove"},
               {Tessary::Scripts::GameGUI::ShowNextTutorial::None, "None"})
RT_TYPE_NAME(Tessary::Scripts::GameGUI::TutorialSettings, "Tessary.Scripts.GameGUI.TutorialSettings")
