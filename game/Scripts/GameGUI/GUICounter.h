#pragma once
// A whole-number counter of the level's interface (score, moves); its value never goes below 0. It may
// keep its value in a preference (saveName) and take its first value from a whole-number attribute of
// the game settings (defaultField) in the player's first session.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <string>

namespace Tessary::Scripts::GameGUI {

class GUICounter : public engine::Component {
public:
    int value = 0;
    // Preference key the value is stored under; empty: not stored.
    std::string saveName;
    // Name of a whole-number attribute of "Settings/GameSettings" the value starts from; empty: none.
    std::string defaultField;
    // Shows the value; found among the object's own parts when not set.
    engine::Ref<engine::TextLabel> guiObject;
    rt::Event<int> OnChangeValue;

    // value = max(0, v), stored under saveName, announced and shown.
    void SetValue(int v);
    void IncrementValue(int n);
    void DecrementValue(int n);
    void UpdateGUI();
    // value = max(0, the settings' attribute defaultField), stored, announced and shown. An attribute the
    // settings do not have is an error line and changes nothing.
    void RestoreDefault();

    void Awake() override;

private:
    void Store();
    void Notify();
};

// Counts the player's sessions: each one created adds 1 to the stored "SessionCounter".
class SessionCounter : public engine::Component {
public:
    static constexpr const char* kKey = "SessionCounter";
    void Awake() override;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::GUICounter, "Tessary.Scripts.GameGUI.GUICounter")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::SessionCounter, "Tessary.Scripts.GameGUI.SessionCounter")
