#pragma once
// Creates the target widgets under this object, one per target, from targetPrefab (a plain widget when
// none is set). In the running level: once the level manager and the board have the level's targets,
// and again each time a level loads (the previous level's widgets are removed); each widget is listed in
// the level manager's targetObjects. As a preview (tempGUI, outside the running level): the targets of
// the displayed level's record, not listed.
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Gameplay/LevelHandle/TargetSprite.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::GameGUI {

class TargetContainer : public engine::Component {
public:
    engine::Prefab targetPrefab;
    bool tempGUI = false;

    void AddTargets(const std::vector<LevelHandle::TargetSprite>& targets);
    // The running level's targets from the board, or a preview's from the displayed level's record.
    void PrepareTargets();
    // One goal per target of the level record: all of its kind's sprites, the level's counts summed.
    static std::vector<LevelHandle::TargetSprite> PreviewTargets(const LevelHandle::Level& level);
    const std::vector<engine::Ref<TargetObject>>& widgets() const { return _widgets; }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine WaitForLevel();
    TargetObject* Spawn();
    std::vector<engine::Ref<TargetObject>> _widgets;
    // Widgets were made since the container was switched on.
    bool _built = false;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::TargetContainer, "Tessary.Scripts.GameGUI.TargetContainer")
