#pragma once
// The in-level booster buttons: while one is armed the others show their locks; once it is spent or
// disarmed every button whose level is reached opens again.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::Boosts {

class BoostPanel : public engine::Component {
public:
    std::vector<engine::Ref<BoostButton>> buttons;

    // Locks every button that is not selected.
    void Selected();
    // Unlocks every button whose opening level is reached and that is not being destroyed.
    void UnSelected();
};

} // namespace Tessary::Scripts::Boosts

RT_TYPE_NAME(Tessary::Scripts::Boosts::BoostPanel, "Tessary.Scripts.Boosts.BoostPanel")
