#pragma once
// The level scene's menus as scene objects the popup manager holds. Here the least a level needs of
// them: showing switches the popup's object on, hiding switches it off and then runs the callback given
// to Show. Fades, animations and templates come with the popup menus themselves.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <functional>

namespace Tessary::Scripts::GameGUI {

class Popup : public engine::Component {
public:
    // Shows the popup; onHide runs once it has hidden (replacing an earlier one).
    void Show(std::function<void()> onHide = {});
    void Hide();
    bool IsActive() const;

private:
    std::function<void()> _onHide;
};

// The short "level complete" banner before the end-of-level cascade: once shown it waits 1 s and 1 s
// more, starts the cascade (state PreWinAnimation) and hides.
class PreComplete : public Popup {
public:
    void OnEnable() override;

private:
    engine::Routine Run();
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::Popup, "Tessary.Scripts.GameGUI.Popup")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::PreComplete, "Tessary.Scripts.GameGUI.PreComplete")
