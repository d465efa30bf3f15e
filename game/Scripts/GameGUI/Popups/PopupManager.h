#pragma once
// The level scene's popups, reached through Instance: the start popups (play1, play2), the main menu,
// the "level complete" banner (preComplete), the out-of-moves offer, the win and the final lose menus,
// the daily reward and the tutorials. It fades the background behind them (fader), cuts a window into
// the fade (unmask), carries the activity blocker that swallows input while the board plays by itself,
// and runs the back key of the developer settings each frame: the last shown popup gets its back
// button, else, in play, the leave prompt.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/RunStatic.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "game/Scripts/Settings/DebugSettings.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <vector>

namespace Tessary::Scripts::GameGUI {

// One popup the manager holds: a template copied under the manager when shown, or a popup object of
// the scene.
class PopupSlot {
public:
    PopupSlot() = default;
    PopupSlot(Popup* scenePopup) : popup(scenePopup) {}
    PopupSlot(engine::Prefab popupTemplate) : prefab(std::move(popupTemplate)) {}

    engine::Prefab prefab;
    engine::Ref<Popup> popup;

    // The scene popup, or the live copy of the template under the manager; null when there is none.
    Popup* Get() const;
    Popup* operator->() const { return Get(); }
    // Something to show is set.
    explicit operator bool() const { return prefab || popup; }
    // Shows it; null when nothing is set.
    Popup* Show(bool createNewAnyway = false, std::function<void()> onHide = {}) const;
    // Shown and not hiding.
    bool IsActive() const;
};

class PopupManager : public engine::Component {
public:
    static constexpr float kFadeAlpha = 0.75f;
    static constexpr float kFadeDuration = 1.0f;

    static PopupManager* Instance() { return _instance->Get(); }

    PopupSlot win, lose, play1, play2, mainMenu, preComplete, dailyReward, outOfMoves;
    std::vector<PopupSlot> tutorial;
    bool noFade = false;
    engine::Ref<engine::Image> fader;
    engine::Ref<engine::RectTransform> unmask;
    engine::Ref<engine::GameObject> activityBlocker;
    // The name of the popup shown last.
    std::string lastPopup;
    engine::Ref<Settings::DebugSettings> debugSettings;

    // The popup held under that field name ("win", "lose", "play1", "play2", "mainMenu", "preComplete",
    // "dailyReward", "outOfMoves"); null otherwise.
    const PopupSlot* Slot(const std::string& menuName) const;
    // Shows the popup of that field name; null when there is none.
    Popup* Show(const std::string& menuName, std::function<void()> onHide = {});
    void FadeIn();
    // Fades the background out; callback runs when the fade has ended.
    void FadeOut(const std::string& popupName, std::function<void()> callback = {});
    // A popup under the manager is shown and not hiding.
    bool IsAnyPopupOpen() const;
    // The popups under the manager, hiding ones included.
    int PopupCount() const;
    void HideMask();
    // Cuts the window into the fade at the rectangle (canvas units).
    void SetUnMask(engine::Rect rect);
    // In the scene "main": the main menu shows whenever nothing else does.
    void CheckMainMenu();
    void ShowDailyReward();
    void SetActivityBlocker(bool on);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static inline engine::RunStatic<engine::Ref<PopupManager>> _instance;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::PopupManager, "Tessary.Scripts.GameGUI.PopupManager")
