/*
 * Tells whether a component belongs to the SDK object's tree, and moves the excepted objects out
 * of that tree before the singleton base wakes.
 */
#include "sdk/Scripts/General/GameSdk.h"

namespace VantorSDK::Scripts::General {

bool GameSdk::IsOwner(const engine::Component* component) const {
    if (!component) return false;
    auto* t = component->transform();
    return t == transform() || t->IsChildOf(transform());
}

void GameSdk::Awake() {
    for (auto& entry : exceptions)
        if (entry) entry->transform()->SetParent(nullptr, true);
    Singleton<GameSdk>::Awake();
}

} // namespace VantorSDK::Scripts::General
