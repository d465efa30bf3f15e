#pragma once
// The level scene's popups, reached through Instance: the start popup (play2), the "level complete"
// banner (preComplete), the win and lose menus, and the activity blocker that swallows input while the
// board plays by itself.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "runtime/TypeName.h"

#include <string>

namespace Tessary::Scripts::GameGUI {

class PopupManager : public engine::Component {
public:
    static PopupManager* Instance() { return _instance->Get(); }

    engine::Ref<Popup> win, lose, play2, preComplete;
    engine::Ref<engine::GameObject> activityBlocker;

    // The popup held under that field name ("win", "lose", "play2", "preComplete"); null otherwise.
    Popup* Get(const std::string& menuName) const;
    // Shows the popup of that name; false when there is none.
    bool Show(const std::string& menuName);
    void SetActivityBlocker(bool on);

    void Awake() override;

private:
    static inline engine::RunStatic<engine::Ref<PopupManager>> _instance;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::PopupManager, "Tessary.Scripts.GameGUI.PopupManager")
