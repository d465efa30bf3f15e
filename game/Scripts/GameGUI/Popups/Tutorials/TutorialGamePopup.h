#pragma once
// One tutorial step on screen: the mascot talks, the fade darkens everything but a window around the
// blocks the step reveals (or the interface object it highlights), the finger points at the target,
// and the step ends when the player taps the right block, uses the highlighted booster or presses the
// step's button. The tutorial manager makes a new one per step and fills it from the step's record.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialSettings.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/LevelHandle/Matches.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class GraphicRaycaster;
} // namespace engine

namespace Tessary::Scripts::GameGUI {

class TutorialGamePopup : public Popup {
public:
    // The seconds AnimationDelay waits.
    static constexpr float kAnimationDelay = 2.0f;
    // The sorting layer revealed blocks and the highlighted object are drawn on, above the fade.
    static constexpr const char* kPopupsLayer = "Popups";

    engine::Ref<engine::TextLabel> textGUI;
    engine::Ref<engine::Button> button;
    bool hideByTouchItem = false;
    engine::Ref<engine::GameObject> finger;
    // The popup's own window; a group for SelectMatch must have a block inside it. None: any place.
    engine::Ref<engine::RectTransform> mask;
    // The margins around the revealed blocks: the window's left and top edges move by x and y, its
    // width grows by width and its height by height (canvas units).
    engine::Rect itemRect{-60, 60, 120, 120};
    int selectMatch = 0;
    Items::BonusItemTypes selectBonusItemType = Items::BonusItemTypes::None;
    std::string uiHighlightObject;
    bool moveFingerAnim = false;
    engine::Vector3 fingerOffset;
    engine::Ref<engine::GameObject> hightLightedUIObject;
    bool selectAllItems = false;
    engine::Vector2Int selectBlock{0, 0};
    Conditions condition = Conditions::Equals;
    SelectionTypes selection = SelectionTypes::DontSelectBlocks;
    ShowNextTutorial showNextWindowOn = ShowNextTutorial::OnTouch;
    int selectRowColumn = 0;
    bool prepareTutorialComplete = false;

    // The text and whether the step's button shows.
    void SetText(const std::string& txt, bool showButton);
    // Chooses the blocks the step reveals and reveals them.
    void ShowBeforeAnimation() override;
    void AfterShowAnimation() override;
    // After the show animation: wires the touch and the next step, places the finger, sets Tutorial.
    void PrepareTutorial();
    // Draws the blocks above the fade and cuts the window around them into it.
    void UnmaskItems(const std::vector<Items::Item*>& items);
    // OnItemTouched while the step waits for a block.
    void ItemTouched(Items::Item* item);
    bool MatchCondition(const Matches& group) const;
    // The step is done (a touch, or the step's button).
    void TutorialCompleted();
    // The highlighted booster was pressed.
    void BoostButtonClicked();
    // Undoes the step's wiring and goes on: the next step, or play for a step that ends the tutorial.
    void NextTutorial();
    // After 2 s: the mascot goes and play resumes.
    void AnimationDelay();

    // The blocks the step chose (the group, the bonus, the line, the block or every block).
    const std::vector<engine::Ref<Items::Item>>& ChosenItems() const { return _chosen; }
    // The last window cut into the fade (canvas units; x, y its top-left corner).
    engine::Rect unmaskWindow;
    // The scene object at a path of names: the root object named by the first part, then the rest of
    // the path below it; the root alone for a one-part path. Null when there is none.
    static engine::GameObject* FindHighlight(const std::string& path);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ChooseItems();
    void Reveal();
    void RestoreItemLayers();
    void HideFinger();
    void PlaceFinger(engine::Vector3 at);
    void SubscribeTouch();
    void UnsubscribeTouch();
    void UnhookBoostButton();
    engine::Routine DelayThenPlay();

    std::vector<engine::Ref<Items::Item>> _chosen;
    // What the step added to the highlighted object, taken away again when it is done.
    engine::Ref<engine::Canvas> _addedCanvas;
    engine::Ref<engine::GraphicRaycaster> _addedRaycaster;
    engine::Ref<engine::Canvas> _highlightCanvas;
    engine::Ref<engine::Button> _hookedButton;
    bool _touchSubscribed = false;
    bool _done = false;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::TutorialGamePopup, "Tessary.Scripts.GameGUI.TutorialGamePopup")
