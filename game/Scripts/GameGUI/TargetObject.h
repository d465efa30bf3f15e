#pragma once
// The widget of one level target. Here the least the level needs: it is bound to one of the board's
// targets, counts a destroyed sprite of that target at once (the flight to the widget comes with the
// target display) and reports done once its count reaches 0. Board-counted targets recount what is left
// on the board.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/rendering/Sprite.h"
#include "game/Scripts/Gameplay/LevelHandle/TargetSprite.h"
#include "runtime/TypeName.h"

#include <functional>

namespace Tessary::Scripts::Items {
class Item;
}

namespace Tessary::Scripts::GameGUI {

class TargetObject : public engine::Component {
public:
    int count = 0;
    bool done = false;
    bool updatable = true;
    LevelHandle::TargetSprite targetBind;

    // Binds a target: its count, recounted from the board for a board-counted target.
    void TargetBind(const LevelHandle::TargetSprite& target);
    // done follows the count.
    void UpdateTarget();
    // For a board-counted target: the count becomes what is left on the board.
    void UpdateTargetFromField();
    // The number of the board's item sprites that are one of sprites.
    static int CountFromField(const std::vector<engine::Ref<engine::Sprite>>& sprites);
    bool IsDone() const { return done; }

    // A destroyed sprite (the level manager's OnDestroySprite while enabled).
    void OnCheck(engine::Sprite* sprite, engine::Vector3 position, Items::Item* item, std::function<void(bool)> action);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Counts(const engine::Sprite* sprite) const;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::TargetObject, "Tessary.Scripts.GameGUI.TargetObject")
