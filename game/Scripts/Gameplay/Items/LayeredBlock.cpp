#include "game/Scripts/Gameplay/Items/LayeredBlock.h"

#include "engine/Transform.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"

#include <algorithm>

namespace Tessary::Scripts::Items {

void LayeredBlock::ChangeLayer(int add, const std::function<void()>& callback) {
    currentLayer += add;
    const int count = static_cast<int>(objects.size());
    const int shown = std::clamp(currentLayer, 0, count + 1);
    for (int i = 0; i < count; ++i)
        if (auto* layer = objects[static_cast<size_t>(i)].Get()) layer->SetActive(i <= shown - 2);
    if (callback && currentLayer == 0) callback();
}

void LayeredBlock::SetColor(int color) {
    // The block is this component's parent; its colour components include this child's.
    engine::Transform* block = transform()->parent() ? transform()->parent() : transform();
    for (auto* component : block->gameObject()->GetComponentsInChildren<ColorComponent>(true)) component->SetColor(color);
}

} // namespace Tessary::Scripts::Items
