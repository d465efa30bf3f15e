#pragma once
// The extra layers of a layered block (a component on a block's child): one object per extra layer,
// shown while layers are left. The item base keeps the block on the board while layers remain.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelBlock.h"
#include "runtime/TypeName.h"

#include <functional>
#include <vector>

namespace Tessary::Scripts::Items {

class LayeredBlock : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;
    int currentLayer = 0;

    // currentLayer += add; layer objects 0 … shown − 2 are shown (shown = currentLayer clamped to
    // 0 … objects + 1), the rest hidden; the callback runs when no layer is left.
    void ChangeLayer(int add, const std::function<void()>& callback = {});
    // The colour of every colour component under the block.
    void SetColor(int color);
    bool AnyLayersExist() const { return currentLayer > 0; }
    // Each layer object's look in that colour (its colour component's sprite of the colour, else the sprite
    // it shows), with its place, scale and turn: the preview layers of a level's block record.
    std::vector<LevelHandle::TexPos> GetTextures(int color) const;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::LayeredBlock, "Tessary.Scripts.Items.LayeredBlock")
