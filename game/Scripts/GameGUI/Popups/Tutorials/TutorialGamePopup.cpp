/*
 * Runs one tutorial step over the board. ShowBeforeAnimation picks the blocks into _chosen and
 * opens the fade around them; AfterShowAnimation then places the finger, lifts the highlighted UI
 * object above the popups, registers what follows and puts the level into its tutorial state. A
 * touched block or the hooked booster button ends the step, whichever comes first. Hiding then
 * leads through the OnHide callback to NextTutorial, except for AfterFinishMove, where the
 * tutorial manager does the waiting.
 */
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialGamePopup.h"

#include "engine/Console.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/YieldInstruction.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/PolarisTutorialManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Utils/CanvasExtensions.h"

#include <algorithm>
#include <cmath>

namespace Tessary::Scripts::GameGUI {

namespace {
using Items::Item;

// An item whose object or any parent is inactive counts as gone, just like a null one.
bool OnBoard(const Item* item) { return item && item->gameObject()->activeInHierarchy(); }

// Filters the stored references again at the time of use, since blocks chosen before the show
// animation may have left the board by the time it ends.
std::vector<Item*> Alive(const std::vector<engine::Ref<Item>>& items) {
    std::vector<Item*> alive;
    for (const auto& entry : items)
        if (OnBoard(entry.Get())) alive.push_back(entry.Get());
    return alive;
}

// Points and rectangles are converted through the root canvas, so that they share one space even
// when the popup sits under a nested canvas.
engine::Canvas* RootCanvasOf(const engine::Component* component) {
    auto* canvas = component->GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->rootCanvas() : nullptr;
}

// Whether a canvas point lies inside the rectangle (both under the same canvas).
bool InsideRect(const engine::Canvas* canvas, const engine::RectTransform* rect, engine::Vector2 canvasPoint) {
    // A missing canvas or rectangle sets no limit, so the point counts as inside.
    if (!canvas || !rect) return true;
    const engine::Vector3 world = canvas->transform()->TransformPoint({canvasPoint.x, canvasPoint.y, 0});
    const engine::Vector3 local = rect->InverseTransformPoint(world);
    const engine::Rect r = rect->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// The rectangle in the canvas's own units.
engine::Rect CanvasRectOf(const engine::Canvas* canvas, const engine::RectTransform* rect) {
    // Corners 0 and 2 are diagonal opposites, enough to span the rectangle; min and max below keep
    // the size positive whichever way round they come out.
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 a = canvas->transform()->InverseTransformPoint(corners[0]);
    const engine::Vector3 b = canvas->transform()->InverseTransformPoint(corners[2]);
    return engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

PolarisTutorialManager* Mascot() { return PolarisTutorialManager::Instance(); }
} // namespace

// Splits the path at its first slash: "A/B/C" looks for a root object "A" and then for "B/C"
// beneath it. A path without a slash names the root itself.
engine::GameObject* TutorialGamePopup::FindHighlight(const std::string& path) {
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
            // Loaded scenes may hold several roots of the same name, so the search goes on to the
            // next one when the rest of the path is not under this one.
            if (root->name() != rootName) continue;
            if (rest.empty()) return root;
            if (engine::Transform* found = root->transform()->Find(rest)) return found->gameObject();
        }
    return nullptr;
}

void TutorialGamePopup::SetText(const std::string& txt, bool showButton) {
    if (textGUI) textGUI->SetText(txt);
    if (button) button->gameObject()->SetActive(showButton);
}

void TutorialGamePopup::OnEnable() {
    if (auto* mascot = Mascot()) {
        mascot->SetActiveState(true);
        mascot->TutorialActive = true;
        engine::Console::Log("PolarisTutorialManager Talk");
        mascot->Talk();
    }
    HideFinger();
}

void TutorialGamePopup::Start() {
    if (uiHighlightObject.empty()) return;
    engine::GameObject* found = FindHighlight(uiHighlightObject);
    if (!found) {
        engine::Console::LogError("TutorialGamePopup: nothing is found at '" + uiHighlightObject + "'");
        return;
    }
    // Stored before the booster check, so an object that is no booster is still highlighted; it
    // just gets no click handler. BoostTutorialIcon waits for this reference too.
    hightLightedUIObject = found;
    auto* booster = found->GetComponent<Boosts::BoostButton>();
    auto* click = found->GetComponent<engine::Button>();
    if (!booster || !click) return;
    // The step must be doable: an empty booster shows 3 for now; the store learns the count only
    // when the booster is armed (and then holds 2).
    if (booster->count == 0) {
        booster->count = 3;
        booster->UpdateText();
    }
    click->onClick += rt::Delegate<>::Member<&TutorialGamePopup::BoostButtonClicked>(this);
    // Kept so that UnhookBoostButton can take the handler off the same button later.
    _hookedButton = click;
}

// Fills _chosen with references to the blocks the step is about, according to selection. It starts
// from an empty list, and when nothing fits the list stays empty, so Reveal opens no window.
void TutorialGamePopup::ChooseItems() {
    _chosen.clear();
    auto* levelManager = LevelManager::Instance();
    auto* field = LevelHandle::Field::Instance();
    if (!field) return;
    auto take = [this](const std::vector<Item*>& items) {
        for (Item* item : items)
            if (OnBoard(item)) _chosen.emplace_back(item);
    };
    switch (selection) {
    case SelectionTypes::SelectMatch: {
        if (!levelManager) break;
        engine::Canvas* canvas = RootCanvasOf(this);
        for (const Matches* group : levelManager->matches) {
            if (!group || !MatchCondition(*group)) continue;
            // One live block inside the mask is enough to accept the group, and without a mask any
            // position will do. The first group that also passes MatchCondition is taken whole,
            // including its blocks outside the mask.
            const bool inMask = !mask || std::any_of(group->items.begin(), group->items.end(), [&](const auto& entry) {
                return OnBoard(entry.Get()) &&
                       InsideRect(canvas, mask.Get(), Utils::CanvasExtensions::WorldToCanvas(canvas, entry->transform()->position()));
            });
            if (!inMask) continue;
            take(Alive(group->items));
            break;
        }
        break;
    }
    case SelectionTypes::SelectBonus:
        for (const auto& entry : field->items)
            if (OnBoard(entry.Get()) && entry->bonus && entry->bonus->type == selectBonusItemType) {
                _chosen.emplace_back(entry.Get());
                break;
            }
        break;
    case SelectionTypes::SelectAllBlocks:
        for (const auto& entry : field->items)
            if (OnBoard(entry.Get())) _chosen.emplace_back(entry.Get());
        break;
    // A null item is dropped by take, so a cell without one leaves _chosen empty.
    case SelectionTypes::SelectBlock: take({field->GetItem(selectBlock)}); break;
    case SelectionTypes::SelectRow: take(field->GetRow(selectRowColumn)); break;
    case SelectionTypes::SelectColumn: take(field->GetColumn(selectRowColumn)); break;
    case SelectionTypes::DontSelectBlocks: break;
    }
}

void TutorialGamePopup::Reveal() {
    const std::vector<Item*> items = Alive(_chosen);
    if (!items.empty()) UnmaskItems(items);
}

// Runs ahead of the show animation, so the blocks are already uncovered while the popup comes in;
// the finger and the touch handling wait for AfterShowAnimation.
void TutorialGamePopup::ShowBeforeAnimation() {
    ChooseItems();
    Reveal();
}

void TutorialGamePopup::AfterShowAnimation() { PrepareTutorial(); }

// Opens the fade around the box that encloses the items' centres and draws the items on the
// popups' layer. itemRect widens the box from centres to whole blocks. The list must hold no null
// entries, which Alive ensures for Reveal.
void TutorialGamePopup::UnmaskItems(const std::vector<Item*>& items) {
    if (items.empty()) return;
    float minX = items.front()->transform()->position().x, maxX = minX;
    float minY = items.front()->transform()->position().y, maxY = minY;
    for (Item* item : items) {
        const engine::Vector3 p = item->transform()->position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    engine::Canvas* canvas = RootCanvasOf(this);
    const engine::Vector2 topLeft = Utils::CanvasExtensions::WorldToCanvas(canvas, {minX, maxY, 0});
    const engine::Vector2 bottomRight = Utils::CanvasExtensions::WorldToCanvas(canvas, {maxX, minY, 0});
    for (Item* item : items) {
        item->BackupLayer();
        // The layer name doubles as a mark: RestoreItemLayers finds the blocks to put back by it.
        item->SetLayer(1, kPopupsLayer);
    }
    // With left 0, top 100, right 200, bottom 0 and an itemRect of x -50, y 50, width 100, height
    // 100, the corner is (-50, 150), the width |200 + 100 - 0| = 300 and the height |0 - 100 -
    // 100| = 200. The window spans -50 to 250 across and 150 down to -50, and SetUnMask gets (-50,
    // -50, 300, 200).
    const float left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    const float x = left + itemRect.x;
    const float y = top + itemRect.y;
    const float width = std::fabs(right + itemRect.width - left);
    const float height = std::fabs(bottom - itemRect.height - top);
    unmaskWindow = {x, y, width, height};
    // (x, y) is the window's top-left corner; it reaches width to the right and height down.
    if (auto* manager = PopupManager::Instance()) manager->SetUnMask({x, y - height, width, height});
}

void TutorialGamePopup::PlaceFinger(engine::Vector3 at) {
    if (!finger) return;
    finger->transform()->SetPosition(at);
    finger->SetActive(true);
}

void TutorialGamePopup::HideFinger() {
    if (finger) finger->SetActive(false);
}

void TutorialGamePopup::SubscribeTouch() {
    // The flag keeps subscribing and unsubscribing paired, so repeated calls from the different
    // ending paths neither add the handler twice nor remove it twice.
    if (_touchSubscribed) return;
    _touchSubscribed = true;
    LevelManager::OnItemTouched += rt::Delegate<Item*>::Member<&TutorialGamePopup::ItemTouched>(this);
}

void TutorialGamePopup::UnsubscribeTouch() {
    if (!_touchSubscribed) return;
    _touchSubscribed = false;
    LevelManager::OnItemTouched -= rt::Delegate<Item*>::Member<&TutorialGamePopup::ItemTouched>(this);
}

void TutorialGamePopup::PrepareTutorial() {
    // While this is false, TutorialCompleted and BoostButtonClicked turn presses away, so a step
    // cannot end half set up. It becomes true again as the last act of this method.
    prepareTutorialComplete = false;
    hideByTouchItem = selectMatch > 0 || selectBonusItemType != Items::BonusItemTypes::None || selectRowColumn > 0;
    // One subscription serves both reasons: a touch completes the step once.
    if (hideByTouchItem || selectAllItems || selectBlock != engine::Vector2Int{0, 0}) SubscribeTouch();

    engine::Canvas* canvas = RootCanvasOf(this);
    auto* manager = PopupManager::Instance();
    const std::vector<Item*> chosen = Alive(_chosen);
    switch (selection) {
    case SelectionTypes::SelectMatch:
    case SelectionTypes::SelectBonus:
        // The finger points at the last of the chosen blocks that are still on the board.
        if (!chosen.empty()) PlaceFinger(chosen.back()->transform()->position());
        // With a mask, its rectangle replaces the window that Reveal opened around the blocks
        // before the animation; without one, that window is left as it is.
        if (mask && canvas && manager) {
            const engine::Rect window = CanvasRectOf(canvas, mask.Get());
            // unmaskWindow keeps the top edge as its y, as in UnmaskItems, while SetUnMask takes
            // the bottom one. A window with y 10 and height 50 is stored here with y 60.
            unmaskWindow = {window.x, window.yMax(), window.width, window.height};
            manager->SetUnMask(window);
        }
        break;
    case SelectionTypes::SelectAllBlocks:
    case SelectionTypes::SelectBlock: Reveal(); break;
    case SelectionTypes::SelectRow:
    case SelectionTypes::SelectColumn: {
        // The finger picks a random block among those without a bonus. If the line holds nothing
        // but bonuses, no finger is placed, yet the line is still revealed.
        std::vector<Item*> plain;
        for (Item* item : chosen)
            if (!item->bonus) plain.push_back(item);
        if (!plain.empty()) PlaceFinger(plain[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(plain.size())))]->transform()->position());
        Reveal();
        break;
    }
    case SelectionTypes::DontSelectBlocks: break;
    }

    if (engine::GameObject* highlight = hightLightedUIObject.Get()) {
        // Drawn, and pressed, above the popups.
        auto* own = highlight->GetComponent<engine::Canvas>();
        // Only a canvas or raycaster added here is remembered, so TutorialCompleted removes those
        // and leaves the object's own components in place.
        if (!own) {
            own = highlight->AddComponent<engine::Canvas>();
            _addedCanvas = own;
        }
        own->SetOverrideSorting(true);
        own->SetSortingLayerName(kPopupsLayer);
        // Remembered whether found or added, because BoostButtonClicked switches its override
        // sorting off again.
        _highlightCanvas = own;
        if (!highlight->GetComponent<engine::GraphicRaycaster>()) _addedRaycaster = highlight->AddComponent<engine::GraphicRaycaster>();
        if (moveFingerAnim) PlaceFinger(highlight->transform()->position() + fingerOffset);
    }

    switch (showNextWindowOn) {
    // The callback holds a Ref and tests it, because the popup may no longer exist when it runs.
    case ShowNextTutorial::OnTouch: OnHide([self = engine::Ref<TutorialGamePopup>(this)] {
            if (self) self->NextTutorial();
        });
        break;
    case ShowNextTutorial::None: OnHide([self = engine::Ref<TutorialGamePopup>(this)] {
            if (!self) return;
            self->NextTutorial();
            if (auto* mascot = Mascot()) mascot->HidePolaris();
        });
        break;
    case ShowNextTutorial::AfterFinishMove:
        // The wait lives on the tutorial manager: this popup is gone 1 s after it hides, and a move
        // whose bonuses fire lasts longer.
        if (auto* tutorials = TutorialManager::Instance()) tutorials->ShowNextAfterMove();
        break;
    }
    if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::Tutorial);
    prepareTutorialComplete = true;
}

void TutorialGamePopup::ItemTouched(Item* item) {
    if (!item) return;
    // A selectBlock of (0, 0) stands for no particular block, so any touched item completes the
    // step. With (2, 3), touches on items at other positions are ignored and the step goes on
    // waiting.
    if (selectBlock == engine::Vector2Int{0, 0} || item->pos == selectBlock) TutorialCompleted();
}

// Compares the group's size with selectMatch: for 3, Equals takes groups of exactly 3 and More
// takes those from 4 up. The size counts all entries of the group, including ones no longer on the
// board.
bool TutorialGamePopup::MatchCondition(const Matches& group) const {
    const int size = static_cast<int>(group.items.size());
    switch (condition) {
    case Conditions::Equals: return size == selectMatch;
    case Conditions::MoreOrEquals: return size >= selectMatch;
    case Conditions::More: return size > selectMatch;
    case Conditions::Less: return size < selectMatch;
    case Conditions::LessOrEquals: return size <= selectMatch;
    }
    return false;
}

void TutorialGamePopup::RestoreItemLayers() {
    auto* field = LevelHandle::Field::Instance();
    if (!field) return;
    // The blocks this step (or one before it) drew above the fade.
    for (const auto& entry : field->items)
        if (Item* item = entry.Get(); item && item->CurrentSortingLayerName() == kPopupsLayer) item->RestoreLayer();
}

void TutorialGamePopup::TutorialCompleted() {
    if (!prepareTutorialComplete) {
        engine::Console::Log("TutorialGamePopup: Tutorial not done preparing");
        return;
    }
    if (_done) return;
    // Set before anything else is undone, so a second touch or a booster click during the hiding
    // cannot end the step again.
    _done = true;
    UnsubscribeTouch();
    engine::Console::Log("TutorialGamePopup: Tutorial completed");
    engine::Console::Log("PolarisTutorialManager Clap");
    if (auto* mascot = Mascot()) mascot->Clap();
    // The raycaster goes first, since it works on the canvas of the same object.
    if (_addedRaycaster) engine::Object::DestroyImmediate(_addedRaycaster.Get());
    if (_addedCanvas) engine::Object::DestroyImmediate(_addedCanvas.Get());
    RestoreItemLayers();
    HideFinger();
    Hide();
    if (auto* mascot = Mascot()) mascot->TutorialActive = false;
}

// Ends the step through the booster rather than the board. It shares the prepareTutorialComplete
// and _done guards with TutorialCompleted, but the mascot does not clap, and the highlight falls
// back by losing its override sorting instead of its canvas.
void TutorialGamePopup::BoostButtonClicked() {
    if (!prepareTutorialComplete) {
        engine::Console::Log("TutorialGamePopup: Tutorial not done preparing");
        return;
    }
    if (_done) return;
    _done = true;
    UnhookBoostButton();
    UnsubscribeTouch();
    if (_highlightCanvas) _highlightCanvas->SetOverrideSorting(false);
    engine::Console::Log("TutorialGamePopup: Boost button clicked");
    RestoreItemLayers();
    HideFinger();
    Hide();
}

// Both handlers come off first, so the old step no longer reacts once the next one is shown.
void TutorialGamePopup::NextTutorial() {
    UnsubscribeTouch();
    UnhookBoostButton();
    switch (showNextWindowOn) {
    case ShowNextTutorial::OnTouch:
    case ShowNextTutorial::AfterFinishMove:
        if (auto* tutorials = TutorialManager::Instance()) tutorials->ShowNextTutorial();
        break;
    // The chain of steps ends here: the mascot goes, the manager's current step is cleared and the
    // level returns to normal play. The other branch leaves the game state alone.
    case ShowNextTutorial::None:
        if (auto* mascot = Mascot()) mascot->SetActiveState(false);
        if (auto* tutorials = TutorialManager::Instance()) tutorials->current.Reset();
        if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::Playing);
        break;
    }
}

void TutorialGamePopup::AnimationDelay() { StartCoroutine(DelayThenPlay()); }

engine::Routine TutorialGamePopup::DelayThenPlay() {
    co_yield engine::WaitForSeconds(kAnimationDelay);
    engine::Console::Log("TutorialGamePopup: Finished animation");
    // The mascot and the level manager are looked up after the wait, so whichever is missing by
    // then is skipped.
    if (auto* mascot = Mascot()) mascot->SetActiveState(false);
    if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::Playing);
}

void TutorialGamePopup::UnhookBoostButton() {
    if (_hookedButton) _hookedButton->onClick -= rt::Delegate<>::Member<&TutorialGamePopup::BoostButtonClicked>(this);
    // Clearing the reference makes further calls do nothing, which matters because a click,
    // NextTutorial and OnDestroy may each come through here.
    _hookedButton.Reset();
}

// The booster handler stays on while the popup is merely disabled; it comes off on a click, in
// NextTutorial or on destruction.
void TutorialGamePopup::OnDisable() { UnsubscribeTouch(); }

void TutorialGamePopup::OnDestroy() {
    // OnItemTouched is a static event and the button is a separate object, so both can outlive the
    // popup; a handler left on either would call into a destroyed one.
    UnsubscribeTouch();
    UnhookBoostButton();
    Popup::OnDestroy();
}

} // namespace Tessary::Scripts::GameGUI
