/*
 * Finds, shows and tracks the popups that are children of one manager object, and drives the fader
 * behind them. A slot gives its scene popup, or searches the children for the copy Popup::Show
 * named after the template. Whether a popup is open and how many there are is not stored but
 * worked out by walking the children, so popups elsewhere in the scene do not count. Each frame
 * settles the main menu first and then the back key.
 */
#include "game/Scripts/GameGUI/Popups/PopupManager.h"

#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "runtime/Exceptions.h"

namespace Tessary::Scripts::GameGUI {

namespace {
// The popups under the manager.
template <class F>
void ForEachPopup(const PopupManager& manager, F&& f) {
    // Visits direct children only and does not test whether they are active; f has to do that.
    engine::Transform* root = manager.transform();
    for (int i = 0; i < root->childCount(); ++i)
        if (auto* popup = root->GetChild(i)->GetComponent<Popup>()) f(popup);
}
} // namespace

Popup* PopupSlot::Get() const {
    if (popup) return popup.Get();
    auto* manager = PopupManager::Instance();
    if (!prefab || !manager) return nullptr;
    const std::string name = Popup::NameOf(prefab);
    // A hiding copy can live for up to a second beside a new one of the same name, because
    // Popup::Show does not reuse it. The first copy that is not hiding wins; a hiding one is
    // returned only when there is no other.
    Popup* hiding = nullptr;
    Popup* showing = nullptr;
    ForEachPopup(*manager, [&](Popup* candidate) {
        if (candidate->gameObject()->name() != name) return;
        if (!candidate->IsHiding() && !showing) showing = candidate;
        if (candidate->IsHiding() && !hiding) hiding = candidate;
    });
    return showing ? showing : hiding;
}

Popup* PopupSlot::Show(bool createNewAnyway, std::function<void()> onHide) const {
    // The scene popup wins when both fields are set, as in Get.
    if (popup) return popup->Show(createNewAnyway, std::move(onHide));
    if (prefab) return Popup::Show(prefab, createNewAnyway, std::move(onHide));
    return nullptr;
}

bool PopupSlot::IsActive() const {
    Popup* shown = Get();
    return shown && shown->IsActive();
}

void PopupManager::Awake() {
    // A second manager destroys its own object and leaves the first as Instance.
    if (auto* first = _instance->Get(); first && first != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void PopupManager::Start() {
    if (!debugSettings) debugSettings = engine::Resources::Load<Settings::DebugSettings>(Settings::DebugSettings::kPath);
}

const PopupSlot* PopupManager::Slot(const std::string& menuName) const {
    const std::pair<const char*, const PopupSlot*> slots[] = {
        {"win", &win},         {"lose", &lose},           {"play1", &play1},
        {"play2", &play2},     {"mainMenu", &mainMenu},   {"preComplete", &preComplete},
        {"dailyReward", &dailyReward}, {"outOfMoves", &outOfMoves}};
    // An empty slot gives null just as an unknown name does, so callers need one check.
    for (const auto& [name, slot] : slots)
        if (menuName == name) return *slot ? slot : nullptr;
    return nullptr;
}

Popup* PopupManager::Show(const std::string& menuName, std::function<void()> onHide) {
    const PopupSlot* slot = Slot(menuName);
    return slot ? slot->Show(false, std::move(onHide)) : nullptr;
}

void PopupManager::FadeIn() {
    if (!fader) return;
    fader->gameObject()->SetActive(true);
    // A fade-out may still be running; left alone, its completion would switch the fader off
    // behind the new popup.
    engine::Tweens::Kill(fader.Get());
    engine::Tweens::Fade(fader.Get(), kFadeAlpha, kFadeDuration);
}

void PopupManager::FadeOut(const std::string&, std::function<void()> callback) {
    // Without a fader there is nothing to wait for, so the callback runs at once.
    if (!fader) {
        if (callback) callback();
        return;
    }
    engine::Tweens::Kill(fader.Get());
    // The completion runs after this call has returned, so it holds its own reference and callback
    // and checks the image again.
    engine::Tweens::Fade(fader.Get(), 0, kFadeDuration).OnComplete([image = fader, callback] {
        // A clear fader swallows no taps.
        if (image) image->gameObject()->SetActive(false);
        if (callback) callback();
    });
}

bool PopupManager::IsAnyPopupOpen() const {
    bool open = false;
    ForEachPopup(*this, [&](Popup* popup) { open = open || popup->IsActive(); });
    return open;
}

// Popup::Hide compares this with 1 while its own popup is still counted: two open popups give 2
// and the fade stays, a single one gives 1 and the fade clears.
int PopupManager::PopupCount() const {
    int count = 0;
    ForEachPopup(*this, [&](Popup* popup) {
        if (popup->gameObject()->activeInHierarchy()) ++count;
    });
    return count;
}

void PopupManager::HideMask() {
    if (unmask) unmask->gameObject()->SetActive(false);
}

void PopupManager::SetUnMask(engine::Rect rect) {
    if (!unmask) return;
    unmask->gameObject()->SetActive(true);
    // A rectangle from (0, 0) to (100, 50) puts the window at (50, 25) with size (100, 50).
    unmask->SetAnchoredPosition(rect.center());
    unmask->SetSizeDelta(rect.size());
}

void PopupManager::CheckMainMenu() {
    if (!mainMenu || engine::SceneManager::GetActiveScene().name() != "main") return;
    Popup* menu = mainMenu.Get();
    // The menu is left out of otherOpen below; otherwise it would count as another popup and hide
    // itself.
    const bool menuShows = menu && menu->IsActive();
    bool otherOpen = false;
    ForEachPopup(*this, [&](Popup* popup) { otherOpen = otherOpen || (popup != menu && popup->IsActive()); });
    // Nothing else shows: the main menu comes back; something else opens: the main menu makes way.
    if (!menuShows && !otherOpen) mainMenu.Show();
    else if (menuShows && otherOpen) menu->Hide();
}

void PopupManager::ShowDailyReward() { throw rt::NotImplementedException(); }

void PopupManager::SetActivityBlocker(bool on) {
    if (activityBlocker) activityBlocker->SetActive(on);
}

void PopupManager::Update() {
    CheckMainMenu();
    if (!debugSettings || debugSettings->Back == engine::KeyCode::None || !engine::Input::GetKeyUp(debugSettings->Back))
        return;
    // lastPopup keeps its name after that popup has closed, so the name counts only when an active
    // child still bears it.
    Popup* last = nullptr;
    if (!lastPopup.empty())
        ForEachPopup(*this, [&](Popup* popup) {
            if (!last && popup->IsActive() && popup->gameObject()->name() == lastPopup) last = popup;
        });
    if (last) {
        last->BackButton();
        return;
    }
    // In play, SetGameover brings up the leave prompt and the state stays Playing until the player
    // answers; in other states the key does nothing here.
    auto* levelManager = LevelManager::Instance();
    if (levelManager && levelManager->GameState() == Scripts::GameState::Playing) levelManager->SetGameover();
}

} // namespace Tessary::Scripts::GameGUI
