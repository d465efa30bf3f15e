#pragma once
// The bonus hint on a block's visual: it shows, every frame, the look of the bonus the block's group
// would form. It follows three signals of its item: the colour component's colour change (color), the
// item's layer change (its sprite's sorting order) and the item's group search (iconNum, the bonus
// number). The sprite shown is entry color of entry iconNum of icons.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/SpriteRenderer.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::Items {

class ColorComponent;
class Item;

class Icon : public engine::Component {
public:
    // One list of sprites per colour.
    struct IconSprites {
        std::vector<engine::Ref<engine::Sprite>> sprites;
    };

    // One entry per bonus number.
    std::vector<IconSprites> icons;
    int color = 0;
    int iconNum = 0;
    // The renderer it sets (this object's own when not set).
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void Awake() override;
    void OnEnable() override;
    // The item's components may come after the visual's: whatever OnEnable could not find yet.
    void Start() override;
    void OnDisable() override;

private:
    friend class Item;
    void OnColorChanged(int newColor);
    void OnSetLayer(int order);
    void OnMatch(int bonusNum);
    // Shows entry color of entry iconNum; a pair outside the lists leaves the sprite, and so does the pair
    // shown last (the group search reports every block every frame).
    void Show();
    // Tells the item which bonus number it would ignore: the one shown, while its colour is the one shown.
    void TellItem();
    void Find();
    void Subscribe();

    engine::Ref<Item> _item;
    engine::Ref<ColorComponent> _color;
    bool _subscribed = false;
    // The item hands it the search results directly (its first hint); a further hint on the same item
    // listens to OnMatch.
    bool _itemsHint = false;
    // The pair whose sprite it set last; none after it is enabled.
    bool _shown = false;
    int _shownIconNum = 0, _shownColor = 0;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Icon, "Tessary.Scripts.Items.Icon")
