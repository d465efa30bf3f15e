#pragma once
// A whole-number counter of the level's interface (score, moves); its value never goes below 0.
#include "engine/Component.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI {

class GUICounter : public engine::Component {
public:
    int value = 0;
    rt::Event<int> OnChangeValue;

    void SetValue(int v);
    void IncrementValue(int n) { SetValue(value + n); }
    void DecrementValue(int n) { SetValue(value - n); }
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::GUICounter, "Tessary.Scripts.GameGUI.GUICounter")
