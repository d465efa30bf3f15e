/*
 * Keeps a block's extra layers in step with a counter, and colours or describes those layers.
 * ChangeLayer moves the counter and switches the layer objects on or off to match. SetColor and
 * GetTextures don't look at the counter, so hidden layers are coloured and described too.
 */
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/rendering/SpriteRenderer.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"

#include <algorithm>

namespace Tessary::Scripts::Items {

void LayeredBlock::ChangeLayer(int add, const std::function<void()>& callback) {
    currentLayer += add;
    const int count = static_cast<int>(objects.size());
    const int shown = std::clamp(currentLayer, 0, count + 1);
    // The last layer has no object of its own: with three objects, currentLayer 4 shows all three,
    // 2 shows object 0, and 1 shows none.
    for (int i = 0; i < count; ++i)
        if (auto* layer = objects[static_cast<size_t>(i)].Get()) layer->SetActive(i <= shown - 2);
    // Only a count of exactly 0 runs the callback, after the objects are updated.
    if (callback && currentLayer == 0) callback();
}

void LayeredBlock::SetColor(int color) {
    // The block is this component's parent; its colour components include this child's.
    engine::Transform* block = transform()->parent() ? transform()->parent() : transform();
    for (auto* component : block->gameObject()->GetComponentsInChildren<ColorComponent>(true))
        component->SetColor(color);
}

std::vector<LevelHandle::TexPos> LayeredBlock::GetTextures(int color) const {
    std::vector<LevelHandle::TexPos> textures;
    for (const auto& entry : objects) {
        engine::GameObject* layer = entry.Get();
        if (!layer) continue;
        const engine::Sprite* sprite = nullptr;
        if (auto* tint = layer->GetComponent<ColorComponent>();
            tint && color >= 0 && static_cast<size_t>(color) < tint->Sprites.size())
            sprite = tint->Sprites[static_cast<size_t>(color)].Get();
        // Covers a missing colour component, a colour outside its list, such as -1, and an empty
        // sprite entry.
        if (!sprite)
            if (auto* renderer = layer->GetComponent<engine::SpriteRenderer>()) sprite = renderer->sprite();
        // A layer without a sprite is left out, so the result can be shorter than objects.
        if (!sprite) continue;
        engine::Transform* t = layer->transform();
        LevelHandle::TexPos tex;
        tex.texture = sprite->texture() ? sprite->texture()->name() : sprite->name();
        tex.pos = {t->localPosition().x, t->localPosition().y};
        tex.scale = {t->localScale().x, t->localScale().y};
        tex.rotation = t->localEulerAngles().z;
        textures.push_back(std::move(tex));
    }
    return textures;
}

} // namespace Tessary::Scripts::Items
