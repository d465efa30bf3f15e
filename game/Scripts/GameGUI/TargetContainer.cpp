/*
 * Builds the widgets for a level's targets and keeps the level manager's list of them in step.
 * Switching the container on either builds a preview at once or waits for the running level,
 * through an event and a coroutine that share _built. PrepareTargets then picks the source of the
 * targets, and AddTargets swaps the old widgets for new ones.
 */
#include "game/Scripts/GameGUI/TargetContainer.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <algorithm>
#include <numeric>

namespace Tessary::Scripts::GameGUI {

void TargetContainer::OnEnable() {
    _built = false;
    if (tempGUI) {
        PrepareTargets();
        return;
    }
    // The event serves levels loaded from now on. The coroutine serves a level that was already
    // loaded, whose event has passed.
    LevelManager::OnLevelLoaded += rt::Delegate<>::Member<&TargetContainer::PrepareTargets>(this);
    StartCoroutine(WaitForLevel());
}

void TargetContainer::OnDisable() {
    // tempGUI decides here as it did in OnEnable, so it must not change while the container is
    // enabled, or the subscription and its removal no longer pair up.
    if (!tempGUI) LevelManager::OnLevelLoaded -= rt::Delegate<>::Member<&TargetContainer::PrepareTargets>(this);
}

engine::Routine TargetContainer::WaitForLevel() {
    while (true) {
        auto* levelManager = LevelManager::Instance();
        if (levelManager && levelManager->levelLoaded && LevelHandle::Field::Instance()) break;
        co_yield nullptr;
    }
    // A level loaded meanwhile has made its widgets already.
    if (!_built) PrepareTargets();
}

void TargetContainer::PrepareTargets() {
    if (!tempGUI) {
        // Without a board nothing is built and _built stays false, so a coroutine still waiting
        // can build later.
        if (auto* field = LevelHandle::Field::Instance()) AddTargets(field->targets);
        return;
    }
    const int num = VantorSDK::Scripts::Helper::DisplayLevelManager::realLevel();
    auto* level = engine::Resources::Load<LevelHandle::Level>(LevelHandle::Level::PathFor(num));
    if (!level) {
        engine::Console::LogError("TargetContainer: level " + std::to_string(num) + " has no level record; no targets shown.");
        return;
    }
    AddTargets(PreviewTargets(*level));
}

std::vector<LevelHandle::TargetSprite> TargetContainer::PreviewTargets(const LevelHandle::Level& level) {
    std::vector<LevelHandle::TargetSprite> goals;
    for (const auto& target : level.targets) {
        LevelHandle::TargetSprite goal;
        if (target.target) {
            for (const auto& entry : target.target->targetSprites) goal.sprites.push_back(entry.icon);
            goal.countFromField = target.target->countFromField;
            goal.prefab = target.target->prefab;
        }
        // Count values 2 and 3 give one goal of 5. A target without a kind still gets a goal, with
        // no sprites, so goals keep the record's order and number.
        goal.count = std::accumulate(target.count.values.begin(), target.count.values.end(), 0);
        goals.push_back(std::move(goal));
    }
    return goals;
}

TargetObject* TargetContainer::Spawn() {
    if (!targetPrefab) return engine::GameObject::Create("Target", transform())->AddComponent<TargetObject>();
    engine::GameObject* object = engine::Object::Instantiate(targetPrefab, transform());
    if (!object) {
        engine::Console::LogError("TargetContainer: the widget template \"" + targetPrefab.name() +
                                  "\" is not registered; a plain widget stands in.");
        return engine::GameObject::Create("Target", transform())->AddComponent<TargetObject>();
    }
    object->transform()->SetLocalPosition(engine::Vector3::zero());
    object->transform()->SetLocalScale(engine::Vector3::one());
    auto* widget = object->GetComponent<TargetObject>();
    return widget ? widget : object->AddComponent<TargetObject>();
}

void TargetContainer::AddTargets(const std::vector<LevelHandle::TargetSprite>& targets) {
    // Set even for an empty list, so that the waiting coroutine does not build a second time.
    _built = true;
    // A preview gets no manager, which keeps its widgets out of the running level's list.
    auto* levelManager = tempGUI ? nullptr : LevelManager::Instance();
    for (auto& widget : _widgets) {
        if (levelManager) std::erase(levelManager->targetObjects, widget);
        if (!widget) continue;
        // Switched off at once: a destroyed widget would otherwise still collect until the frame ends.
        widget->gameObject()->SetActive(false);
        engine::Object::Destroy(widget->gameObject());
    }
    _widgets.clear();
    for (const auto& target : targets) {
        TargetObject* widget = Spawn();
        widget->TargetBind(target);
        // A plain widget has no image, and a goal may have no sprites; either way the widget still
        // counts.
        if (widget->image && !target.sprites.empty()) widget->image->SetSprite(target.sprites.front().Get());
        _widgets.emplace_back(widget);
        if (levelManager) levelManager->targetObjects.emplace_back(widget);
    }
}

} // namespace Tessary::Scripts::GameGUI
