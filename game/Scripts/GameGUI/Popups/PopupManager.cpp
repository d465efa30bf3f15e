#include "game/Scripts/GameGUI/Popups/PopupManager.h"

namespace Tessary::Scripts::GameGUI {

void PopupManager::Awake() {
    if (auto* first = _instance->Get(); first && first != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
}

Popup* PopupManager::Get(const std::string& menuName) const {
    if (menuName == "win") return win.Get();
    if (menuName == "lose") return lose.Get();
    if (menuName == "play2") return play2.Get();
    if (menuName == "preComplete") return preComplete.Get();
    return nullptr;
}

bool PopupManager::Show(const std::string& menuName) {
    Popup* popup = Get(menuName);
    if (!popup) return false;
    popup->Show();
    return true;
}

void PopupManager::SetActivityBlocker(bool on) {
    if (activityBlocker) activityBlocker->SetActive(on);
}

} // namespace Tessary::Scripts::GameGUI
