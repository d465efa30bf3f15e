#include "game/Scripts/GameGUI/TargetContainer.h"

#include "engine/GameObject.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>

namespace Tessary::Scripts::GameGUI {

void TargetContainer::OnEnable() {
    LevelManager::OnLevelLoaded += rt::Delegate<>::Member<&TargetContainer::PrepareTargets>(this);
}

void TargetContainer::OnDisable() {
    LevelManager::OnLevelLoaded -= rt::Delegate<>::Member<&TargetContainer::PrepareTargets>(this);
}

void TargetContainer::PrepareTargets() {
    if (auto* field = LevelHandle::Field::Instance()) AddTargets(field->targets);
}

void TargetContainer::AddTargets(const std::vector<LevelHandle::TargetSprite>& targets) {
    auto* levelManager = LevelManager::Instance();
    for (auto& widget : _widgets) {
        if (levelManager) std::erase(levelManager->targetObjects, widget);
        if (widget) engine::Object::Destroy(widget->gameObject());
    }
    _widgets.clear();
    for (const auto& target : targets) {
        auto* widget = engine::GameObject::Create("Target", transform())->AddComponent<TargetObject>();
        widget->TargetBind(target);
        _widgets.emplace_back(widget);
        if (levelManager) levelManager->targetObjects.emplace_back(widget);
    }
}

} // namespace Tessary::Scripts::GameGUI
