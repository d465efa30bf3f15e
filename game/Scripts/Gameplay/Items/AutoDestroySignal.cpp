/*
 * Destroys the whole game object, including its other components.
 */
#include "game/Scripts/Gameplay/Items/AutoDestroySignal.h"

namespace Tessary::Scripts::Items {

void AutoDestroySignal::AutoDestroy() { engine::Object::Destroy(gameObject()); }

} // namespace Tessary::Scripts::Items
