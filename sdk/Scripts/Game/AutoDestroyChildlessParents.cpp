/*
 * Polls the child count every frame, so an object that starts childless goes too.
 */
#include "sdk/Scripts/Game/AutoDestroyChildlessParents.h"

#include "engine/Transform.h"

namespace VantorSDK::Scripts::Game {

void AutoDestroyChildlessParents::Update() {
    if (transform()->childCount() == 0) engine::Object::Destroy(gameObject());
}

} // namespace VantorSDK::Scripts::Game
