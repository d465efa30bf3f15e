#include "game/Scripts/GameGUI/GUICounter.h"

#include <algorithm>

namespace Tessary::Scripts::GameGUI {

void GUICounter::SetValue(int v) {
    value = std::max(0, v);
    OnChangeValue.Raise(value);
}

} // namespace Tessary::Scripts::GameGUI
