/*
 * Sets the "fish" trigger before the base call, because Item's destruction can switch the object
 * off before it returns.
 */
#include "game/Scripts/Gameplay/Items/Box.h"

#include "engine/Animator.h"

namespace Tessary::Scripts::Items {

void Box::DestroyItemStart(bool noScore, float delay, bool noEffect, std::string effectName,
                           bool destroyAround) {
    if (animator) animator->SetTrigger("fish");
    Item::DestroyItemStart(noScore, delay, noEffect, std::move(effectName), destroyAround);
}

} // namespace Tessary::Scripts::Items
