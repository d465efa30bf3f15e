/*
 * Carries a popup from showing to destruction. Both Show overloads that return a popup end in
 * ShowHere, which activates the object, starts the fade and the show trigger and schedules the
 * after-show call. Hide sets the hide trigger and a timed destroy, and the OnHide callbacks run
 * from whichever comes first, the clip's event or OnDestroy. Scene changes rest on this: OpenScene
 * queues its load as such a callback, so the popup has finished hiding when the next scene comes.
 * The two small menus at the end build on the same path.
 */
#include "game/Scripts/GameGUI/Popups/Popup.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/YieldInstruction.h"
#include "game/Scripts/GameGUI/Popups/KVGameHandler.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Settings/KVGameSettings.h"
#include "sdk/Scripts/Game/GameHandler.h"

#include <algorithm>
#include <utility>

namespace Tessary::Scripts::GameGUI {

namespace {
constexpr const char* kFailMenu = "fail_menu";
} // namespace

// A subclass that overrides Awake has to call this one too, or the two clip events stay unbound
// for it.
void Popup::Awake() {
    RegisterAnimationEvent("OnHideEvent", [this] { OnHideEvent(); });
    // Clips that end by putting their popup away.
    RegisterAnimationEvent("Hide", [this] { Hide(); });
}

// "Popups/OutOfMoves" gives "OutOfMoves"; a name without a slash comes back whole. Show gives
// copies this name and PopupSlot::Get searches by it, so both must go through here.
std::string Popup::NameOf(const engine::Prefab& popupTemplate) {
    const std::string& name = popupTemplate.name();
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The flag has no effect on a scene popup: there is no template to copy, so the object shows
// itself.
Popup* Popup::Show(bool, std::function<void()> onHide) { return ShowHere(std::move(onHide)); }

Popup* Popup::Show(const engine::Prefab& popupTemplate, bool createNewAnyway, std::function<void()> onHide) {
    if (!popupTemplate) return nullptr;
    auto* manager = PopupManager::Instance();
    engine::Transform* parent = manager ? manager->transform() : nullptr;
    const std::string name = NameOf(popupTemplate);
    Popup* popup = nullptr;
    // Without a manager there is no parent to search, so a new copy is made with a null parent.
    if (parent && !createNewAnyway)
        for (int i = 0; i < parent->childCount() && !popup; ++i) {
            engine::GameObject* child = parent->GetChild(i)->gameObject();
            auto* candidate = child->name() == name ? child->GetComponent<Popup>() : nullptr;
            // A copy that is hiding is on its way out.
            if (candidate && !candidate->IsHiding()) popup = candidate;
        }
    if (!popup) {
        engine::GameObject* object = engine::Object::Instantiate(popupTemplate, parent);
        if (!object) {
            engine::Console::LogError("Popup: the template '" + popupTemplate.name() + "' could not be made");
            return nullptr;
        }
        // The short name replaces whatever Instantiate chose; the search above and PopupSlot::Get
        // compare against it.
        object->SetName(name);
        popup = object->GetComponent<Popup>();
        // A copy without a Popup component could neither be shown nor hidden, so it is destroyed
        // at once rather than left under the manager.
        if (!popup) {
            engine::Console::LogError("Popup: the template '" + popupTemplate.name() + "' holds no popup");
            engine::Object::Destroy(object);
            return nullptr;
        }
    }
    return popup->ShowHere(std::move(onHide));
}

void Popup::Show(const std::string& popupName) {
    if (auto* manager = PopupManager::Instance()) manager->Show(popupName);
}

Popup* Popup::ShowHere(std::function<void()> onHide) {
    auto* manager = PopupManager::Instance();
    if (manager && !noFade && !manager->noFade) manager->FadeIn();
    gameObject()->SetActive(true);
    // Callbacks add up: showing an open popup twice with a callback runs both when it hides.
    if (onHide) _onHide.push_back(std::move(onHide));
    ShowBeforeAnimation();
    const std::string trigger = gameObject()->name() == kFailMenu ? "fail" : "show";
    if (animator && animator->HasParameter(trigger)) animator->SetTrigger(trigger);
    // Showing again within the delay restarts the wait, so AfterShowAnimation runs once, counted
    // from the latest show.
    if (_afterShow && _afterShow.IsRunning()) StopCoroutine(_afterShow);
    _afterShow = StartCoroutine(AfterShow());
    // PopupManager::Update looks for this name when the back key is released.
    if (manager) manager->lastPopup = gameObject()->name();
    OnShowPopup->Raise(gameObject()->name());
    return this;
}

engine::Routine Popup::AfterShow() {
    co_yield engine::WaitForSeconds(kAfterShowDelay);
    AfterShowAnimation();
}

void Popup::Hide() {
    // An inactive popup is left alone too: nothing is destroyed and its callbacks stay queued.
    if (_hiding || !gameObject()->activeInHierarchy()) return;
    // Set before OnHidePopup is raised, because listeners such as AnyPopupActivation ask the
    // manager whether a popup is open, and this one must no longer count.
    _hiding = true;
    engine::Console::Log("Popup: hide " + gameObject()->name());
    auto* manager = PopupManager::Instance();
    if (manager) manager->HideMask();
    OnHidePopup->Raise(gameObject()->name());
    if (animator && animator->HasParameter("hide")) animator->SetTrigger("hide");
    // The popup that hides still counts: another one open keeps the fade.
    if (manager && !noFade && !manager->noFade && manager->PopupCount() <= 1) manager->FadeOut(gameObject()->name());
    engine::Object::Destroy(gameObject(), kDestroyDelay);
}

bool Popup::IsActive() const { return gameObject()->activeInHierarchy() && !_hiding; }

void Popup::OnHide(std::function<void()> callback) {
    if (callback) _onHide.push_back(std::move(callback));
}

// The callbacks run before the destroy, so they can still use the popup.
void Popup::OnHideEvent() {
    RunOnHide();
    engine::Object::Destroy(gameObject());
}

void Popup::RunOnHide() {
    if (_hiddenCalled) return;
    // Set before the callbacks run, so a callback that leads back here does not start them again.
    // Callbacks have to be added before this point; a later one is stored but not called.
    _hiddenCalled = true;
    // Taken first: a callback may show another popup.
    auto callbacks = std::exchange(_onHide, {});
    for (auto& callback : callbacks)
        if (callback) callback();
}

void Popup::OnDestroy() {
    // The hide clip never reached its end: what waits for the hide still runs.
    if (_hiding) RunOnHide();
}

void Popup::BackButton() {
    if (backButton) backButton->Click();
    else Hide();
}

void Popup::OpenScene(std::string scene) {
    // The lambda keeps its own copy of the name, since it runs after this call has returned. On a
    // popup that is already hiding, Hide does nothing, but the queued load still runs at the end
    // of that hide.
    OnHide([scene] { engine::SceneManager::LoadScene(scene); });
    Hide();
}

void Popup::WinScreenPlayAgain(std::string scene) { OpenScene(std::move(scene)); }

void Popup::RestartLevel() {
    if (auto* handler = KVGameHandler::instance()) handler->OnRestartButtonPressed(this);
    else engine::Console::LogError("Popup: no game handler for the restart");
}

bool Popup::SpendLife(bool checkLife) {
    auto* gameManager = GameManager::Instance();
    if (!gameManager) {
        engine::Console::LogError("Popup: no game manager to spend a life");
        return false;
    }
    if (checkLife && !gameManager->CheckLife()) return false;
    return gameManager->SpendLife();
}

void Popup::QuitLevel() {
    using Settings::KVGameSettings;
    using Settings::MapTypes;
    auto* settings = engine::Resources::Load<KVGameSettings>(KVGameSettings::kPath);
    // Settings that fail to load count as NoMap, so the player still gets to the dashboard.
    switch (settings ? settings->mapType : MapTypes::NoMap) {
    case MapTypes::NoMap:
        if (auto* handler = VantorSDK::Scripts::Game::GameHandler::Instance()) handler->BackToDashboard();
        else engine::Console::LogError("Popup: no SDK game handler to go back to the dashboard");
        break;
    case MapTypes::ScrollingsMap: OpenScene("map"); break;
    case MapTypes::GridLevels: OpenScene("grid"); break;
    }
}

// --- the level complete banner ---------------------------------------------------------------------------

void PreComplete::OnEnable() { StartCoroutine(Run()); }

engine::Routine PreComplete::Run() {
    co_yield engine::WaitForSeconds(1);
    co_yield engine::WaitForSeconds(1);
    // The cascade starts before the banner begins to hide; without a level manager the banner just
    // hides.
    if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::PreWinAnimation);
    Hide();
}

// --- the play menu ---------------------------------------------------------------------------------------

void PlayMenu::StartLevel() {
    auto* gameManager = GameManager::Instance();
    for (auto* button : GetComponentsInChildren<Boosts::BoostButton>(true)) {
        if (!button->selected) continue;
        button->SetCount(button->count - 1);
        // A countItems of 3 appends the type three times. The max keeps a negative count from
        // turning into a huge size_t; such a button appends nothing.
        if (gameManager) gameManager->boostTypes.insert(gameManager->boostTypes.end(),
                                          static_cast<size_t>(std::max(0, button->countItems)), button->boostType);
    }
    // The list is filled before the hide begins, so it is complete when the scene loads.
    OpenScene("game");
}

} // namespace Tessary::Scripts::GameGUI
