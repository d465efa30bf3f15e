#pragma once
// One board cell's background: its kind, its cell, its border pieces and, on the lowest playable square
// of a column when items leave the board at the bottom, the arrow that marks it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelBlock.h"
#include "runtime/TypeName.h"

#include <array>

namespace Tessary::Scripts {

namespace Items {
class OverlapItem;
}

class Square : public engine::Component {
public:
    static constexpr const char* kArrowPath = "Prefabs/Arrow";

    // World size.
    engine::Vector2 size{1, 1};
    engine::Vector2Int pos;
    float offsetBase = 0.33f;
    // The background sprite's transform.
    engine::Ref<engine::Transform> sprite;
    // World y + offsetBase · row, set once after creation.
    float pivotY = 0;
    LevelHandle::BlocksTypes type = LevelHandle::BlocksTypes::None;
    // The lowest playable square of its column (marked when items leave the board at the bottom).
    bool bottom = false;
    // Border pieces: [0] corner, [1] vertical edge, [2] horizontal edge.
    std::array<engine::Prefab, 3> outline;
    engine::Vector2 offset{0.8f, 0.9f};
    engine::Vector2 offsetCorner{0.735f, 0.835f};
    engine::Vector2 offsetInnerCorner{0.9f, 0.9f};
    engine::Ref<Items::OverlapItem> overlapItem;

    // Playable: any kind but None.
    bool CanMoveIn() const { return type != LevelHandle::BlocksTypes::None; }

    // A square of kind None hides its sprite; a playable one places its borders, and a bottom one
    // its arrow.
    void Start() override;
    void SetBorders();

private:
    // Outside the board or not playable.
    bool IsEmpty(int dx, int dy) const;
    engine::GameObject* AddPiece(int which, const char* name, engine::Vector3 local, float degrees);
    void AddArrow();
};

} // namespace Tessary::Scripts

RT_TYPE_NAME(Tessary::Scripts::Square, "Tessary.Scripts.Square")
