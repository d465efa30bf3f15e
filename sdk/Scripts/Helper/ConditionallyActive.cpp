/*
 * Evaluates a tree of conditions and switches two lists of targets by the answer. Scene, sign-in
 * and shake events, as well as enabling the component, all lead to Recheck, which asks the whole
 * tree again; no answer is cached. Composite conditions ask their children, while the leaves read
 * the state of the engine, the backend or a script toggle. A script toggle calls Recheck itself on
 * the gates it lists.
 */
#include "sdk/Scripts/Helper/ConditionallyActive.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Gestures/GyroShake.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>

namespace VantorSDK::Scripts::Helper {

using Logging::ULog;
using SharedSDK::Scripts::Build::EnvironmentHelper;

bool ConditionallyActive::LogicalAndOperator::IsMet() {
    // Stops at the first condition that is missing or not met, so later ones may not be asked.
    return std::all_of(Conditions.begin(), Conditions.end(), [](const ConditionPtr& c) { return c && c->IsMet(); });
}

bool ConditionallyActive::LogicalOrOperator::IsMet() {
    // The empty test is needed because any_of is false for an empty range. A list holding only a
    // missing condition is not empty and so is not met.
    return Conditions.empty() ||
           std::any_of(Conditions.begin(), Conditions.end(), [](const ConditionPtr& c) { return c && c->IsMet(); });
}

bool ConditionallyActive::LogicalNotOperator::IsMet() { return !(condition && condition->IsMet()); }

bool ConditionallyActive::AuthCondition::IsMet() { return FirebaseScripts::FirebaseManager::IsSignedIn(); }

bool ConditionallyActive::EnvironmentCondition::IsMet() {
    // The flags are alternatives: with isStaging and isEditor set, either one is enough. With no
    // flag set the condition is never met.
    return (isStaging && EnvironmentHelper::IsStaging()) || (isProduction && EnvironmentHelper::IsProduction()) ||
           (isEditor && engine::Application::isEditor()) || (isDebugBuild && engine::Application::isDebugBuild());
}

bool ConditionallyActive::PlatformCondition::IsMet() {
    const auto platform = engine::Application::platform();
    return (isAndroid && platform == engine::RuntimePlatform::Android) ||
           (isIos && platform == engine::RuntimePlatform::IPhonePlayer);
}

bool ConditionallyActive::SceneCondition::IsMet() {
    return requiredScenes.empty() || std::any_of(requiredScenes.begin(), requiredScenes.end(), [](const auto& name) {
               return Loading::SceneChecker::SceneLoaded(name);
           });
}

bool ConditionallyActive::ShakeCondition::IsMet() {
    if (engine::Application::isEditor() && alwaysOnInEditor) return true;
    // The inequality flips the toggle: with the toggle off, invertToggle = true gives false !=
    // true, so the condition is met.
    return Gestures::GyroShake::ToggleState() != invertToggle;
}

bool ConditionallyActive::ScriptCondition::IsMet() { return !scriptCondition || scriptCondition->Toggled(); }

bool ConditionallyActive::MinimumPointCondition::IsMet() {
    using Data::UserDataManager;
    // Sign-in is checked before metIfNoUrc, so a signed-out player fails even with that flag set
    // and a minimum of 0.
    if (!UserDataManager::IsCreated() || !UserDataManager::Instance()->IsSignedIn()) return false;
    const auto& config = UserDataManager::Instance()->UserRewardConfig;
    if (!config) return metIfNoUrc;
    // The minimum is inclusive: 150 points meet 150 but not 151. Awake subscribes to no points
    // event, so a new balance counts from the next Recheck.
    return config->VantorPoints >= pointsRequired;
}

// The subscriptions last from Awake to OnDestroy and do not depend on the component being enabled,
// so a gate that was switched off still follows events. The condition and targets should be in
// place before this runs, or the errors below are logged.
void ConditionallyActive::Awake() {
    engine::SceneManager::sceneLoaded() +=
        rt::Delegate<engine::Scene, engine::LoadSceneMode>::Member<&ConditionallyActive::OnSceneLoaded>(this);
    engine::SceneManager::sceneUnloaded() += rt::Delegate<engine::Scene>::Member<&ConditionallyActive::OnSceneUnloaded>(this);
    Data::UserDataManager::UserLoginStatusChanged +=
        rt::Delegate<bool>::Member<&ConditionallyActive::OnLoginStatusChanged>(this);
    Gestures::GyroShake::StateChanged += rt::Delegate<bool>::Member<&ConditionallyActive::OnShake>(this);
    if (!condition) ULog::LogError("no condition set!");
    if (conditionMetTargets.empty() && conditionNotMetTargets.empty()) ULog::LogError("no targets set!");
}

// Mirrors Awake: each delegate is built again from the same method and object so that it matches
// the one added. A subscription added there needs its removal here, because these events outlive
// the component.
void ConditionallyActive::OnDestroy() {
    engine::SceneManager::sceneLoaded() -=
        rt::Delegate<engine::Scene, engine::LoadSceneMode>::Member<&ConditionallyActive::OnSceneLoaded>(this);
    engine::SceneManager::sceneUnloaded() -= rt::Delegate<engine::Scene>::Member<&ConditionallyActive::OnSceneUnloaded>(this);
    Data::UserDataManager::UserLoginStatusChanged -=
        rt::Delegate<bool>::Member<&ConditionallyActive::OnLoginStatusChanged>(this);
    Gestures::GyroShake::StateChanged -= rt::Delegate<bool>::Member<&ConditionallyActive::OnShake>(this);
}

void ConditionallyActive::OnEnable() { Recheck(); }
void ConditionallyActive::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) { Recheck(); }
void ConditionallyActive::OnSceneUnloaded(engine::Scene) { Recheck(); }
void ConditionallyActive::OnLoginStatusChanged(bool) { Recheck(); }
void ConditionallyActive::OnShake(bool) { Recheck(); }

void ConditionallyActive::Recheck() {
    // Asked once before any target changes, so both lists use the same answer. Without a condition
    // the answer is false, which turns the not-met targets on.
    const bool met = condition && condition->IsMet();
    for (const auto& target : conditionMetTargets)
        if (target) target->SetActive(met);
    for (const auto& target : conditionNotMetTargets)
        if (target) target->SetActive(!met);
}

void ConditionallyActiveScriptCondition::SetToggled(bool value) {
    if (value == toggledOn) return;
    // Stored before the gates are rechecked, because their ScriptCondition reads this value.
    toggledOn = value;
    for (const auto& gate : toUpdateOnToggleChanged)
        if (gate) gate->Recheck();
}

} // namespace VantorSDK::Scripts::Helper
