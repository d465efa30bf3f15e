#include "game/Scripts/Gameplay/Boosts/BoostPanel.h"

namespace Tessary::Scripts::Boosts {

void BoostPanel::Selected() {
    for (auto& button : buttons)
        if (button && !button->selected) button->Lock();
}

void BoostPanel::UnSelected() {
    // Unlock itself keeps a button shut below its level or while it is being destroyed.
    for (auto& button : buttons)
        if (button) button->Unlock();
}

} // namespace Tessary::Scripts::Boosts
