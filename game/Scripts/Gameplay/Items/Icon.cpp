#include "game/Scripts/Gameplay/Items/Icon.h"

#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/Gameplay/Items/Item.h"

namespace Tessary::Scripts::Items {

void Icon::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    Find();
}

void Icon::Find() {
    if (!_item) _item = GetComponentInParent<Item>(true);
    // The visual's own colour component, else the item's colour.
    if (!_color) _color = GetComponent<ColorComponent>();
    if (!_color && _item && !_item->colorComponent.empty()) _color = _item->colorComponent.front();
}

void Icon::Subscribe() {
    if (_subscribed) return;
    Find();
    Item* item = _item.Get();
    if (!item) return;
    _subscribed = true;
    _shown = false;
    if (ColorComponent* colour = _color.Get()) {
        colour->OnColorChanged += rt::Delegate<int>::Member<&Icon::OnColorChanged>(this);
        color = colour->color;
    }
    item->OnSetLayer += rt::Delegate<int>::Member<&Icon::OnSetLayer>(this);
    // The search reports every block every frame; the item calls its hint without an event raise.
    _itemsHint = !item->_hint;
    if (_itemsHint) item->_hint = this;
    else item->OnMatch += rt::Delegate<int>::Member<&Icon::OnMatch>(this);
    Show();
}

void Icon::OnEnable() { Subscribe(); }

void Icon::Start() { Subscribe(); }

void Icon::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    if (ColorComponent* colour = _color.Get())
        colour->OnColorChanged -= rt::Delegate<int>::Member<&Icon::OnColorChanged>(this);
    if (Item* item = _item.Get()) {
        item->OnSetLayer -= rt::Delegate<int>::Member<&Icon::OnSetLayer>(this);
        if (_itemsHint && item->_hint == this) {
            item->_hint = nullptr;
            item->_hintShows = -1;
        } else {
            item->OnMatch -= rt::Delegate<int>::Member<&Icon::OnMatch>(this);
        }
    }
    _itemsHint = false;
}

void Icon::OnColorChanged(int newColor) {
    color = newColor;
    Show();
}

void Icon::OnSetLayer(int order) {
    if (spriteRenderer) spriteRenderer->SetSortingOrder(order);
}

void Icon::OnMatch(int bonusNum) {
    iconNum = bonusNum;
    Show();
}

void Icon::Show() {
    const bool shows = _shown && iconNum == _shownIconNum && color == _shownColor;
    if (!shows && spriteRenderer && iconNum >= 0 && color >= 0 && static_cast<size_t>(iconNum) < icons.size()) {
        const auto& sprites = icons[static_cast<size_t>(iconNum)].sprites;
        if (static_cast<size_t>(color) < sprites.size()) {
            spriteRenderer->SetSprite(sprites[static_cast<size_t>(color)].Get());
            _shown = true;
            _shownIconNum = iconNum;
            _shownColor = color;
        }
    }
    // Whether or not the sprite changed, the item learns what the hint shows now.
    TellItem();
}

void Icon::TellItem() {
    if (!_itemsHint) return;
    // OnMatch(n) with n == iconNum == the number shown, in the colour shown, returns from Show at once.
    if (Item* item = _item.Get(); item && item->_hint == this)
        item->_hintShows = _shown && iconNum == _shownIconNum && color == _shownColor ? iconNum : -1;
}

} // namespace Tessary::Scripts::Items
