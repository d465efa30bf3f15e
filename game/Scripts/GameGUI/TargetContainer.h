#pragma once
// Creates the level's target widgets: each time a level has loaded, one widget per target of the board
// under this object, listed in the level manager's targetObjects (the previous level's are removed).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/LevelHandle/TargetSprite.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::GameGUI {

class TargetContainer : public engine::Component {
public:
    void AddTargets(const std::vector<LevelHandle::TargetSprite>& targets);
    void PrepareTargets();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<TargetObject>> _widgets;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::TargetContainer, "Tessary.Scripts.GameGUI.TargetContainer")
