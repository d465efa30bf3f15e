#pragma once
// Switches scene objects on or off by a tree of conditions, chosen in the editor (signed in,
// environment, platform, loaded scenes, the shake toggle, a script toggle, a points minimum). The tree is
// asked again whenever the component is enabled, a scene loads or unloads, the sign-in state changes or
// the device is shaken.
//
//   auto* gate = object->AddComponent<ConditionallyActive>();
//   gate->condition = std::make_shared<ConditionallyActive::LogicalAndOperator>(
//       std::vector<ConditionallyActive::ConditionPtr>{std::make_shared<ConditionallyActive::AuthCondition>()});
//   gate->conditionMetTargets = {debugPanel};
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "runtime/TypeName.h"

#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Helper {

class ConditionallyActiveScriptCondition;

class ConditionallyActive : public engine::Component {
public:
    class ICondition {
    public:
        virtual ~ICondition() = default;
        virtual bool IsMet() = 0;
    };
    using ConditionPtr = std::shared_ptr<ICondition>;

    class Composite : public ICondition {
    public:
        Composite() = default;
        explicit Composite(std::vector<ConditionPtr> conditions) : Conditions(std::move(conditions)) {}
        std::vector<ConditionPtr> Conditions;
    };
    // Every condition is met (a missing one counts as not met); an empty list is met.
    class LogicalAndOperator : public Composite {
    public:
        using Composite::Composite;
        bool IsMet() override;
    };
    // Any condition is met; an empty list is met.
    class LogicalOrOperator : public Composite {
    public:
        using Composite::Composite;
        bool IsMet() override;
    };
    class LogicalNotOperator : public ICondition {
    public:
        LogicalNotOperator() = default;
        explicit LogicalNotOperator(ConditionPtr inner) : condition(std::move(inner)) {}
        // Without an inner condition: met (nothing to deny).
        bool IsMet() override;
        ConditionPtr condition;
    };
    // Builds made with the named build-time switch; this build defines none.
    class RequiresScriptingDefine : public ICondition {
    public:
        bool IsMet() override { return false; }
        std::string mustBeEnabledViaScriptingDefine;
    };
    // The backend reports a signed-in user.
    class AuthCondition : public ICondition {
    public:
        bool IsMet() override;
    };
    // Any set flag matches the build.
    class EnvironmentCondition : public ICondition {
    public:
        bool IsMet() override;
        bool isStaging = false, isProduction = false, isEditor = false, isDebugBuild = false;
    };
    // The flag of the build's platform is set.
    class PlatformCondition : public ICondition {
    public:
        bool IsMet() override;
        bool isAndroid = false, isIos = false;
    };
    // Any of the scenes is loaded; an empty list is met.
    class SceneCondition : public ICondition {
    public:
        SceneCondition() = default;
        explicit SceneCondition(std::vector<std::string> scenes) : requiredScenes(std::move(scenes)) {}
        bool IsMet() override;
        std::vector<std::string> requiredScenes;
    };
    // The shake toggle differs from invertToggle (always met in the editor with alwaysOnInEditor).
    class ShakeCondition : public ICondition {
    public:
        bool IsMet() override;
        bool invertToggle = false, alwaysOnInEditor = false;
    };
    // No script toggle set, or it is on.
    class ScriptCondition : public ICondition {
    public:
        bool IsMet() override;
        engine::Ref<ConditionallyActiveScriptCondition> scriptCondition;
        std::string description = "Helpful description of what this condition is for. Not used by the code.";
    };
    // Signed in, and the reward configuration's points reach pointsRequired (without a configuration:
    // metIfNoUrc).
    class MinimumPointCondition : public ICondition {
    public:
        bool IsMet() override;
        int pointsRequired = 0;
        bool metIfNoUrc = false;
    };

    // Editor fields.
    ConditionPtr condition;
    std::vector<engine::Ref<engine::GameObject>> conditionMetTargets;
    std::vector<engine::Ref<engine::GameObject>> conditionNotMetTargets;

    // Asks the condition and switches the targets: met ones on, then not-met ones off (or the other way).
    void Recheck();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void OnSceneUnloaded(engine::Scene scene);
    void OnLoginStatusChanged(bool signedIn);
    void OnShake(bool state);
};

// A component that is itself a condition: a toggle set from code (or the editor) that rechecks the
// listed gates when it changes.
class ConditionallyActiveScriptCondition : public engine::Component, public ConditionallyActive::ICondition {
public:
    // Editor fields.
    std::vector<engine::Ref<ConditionallyActive>> toUpdateOnToggleChanged;
    bool toggledOn = true;

    bool Toggled() const { return toggledOn; }
    // A change is stored and rechecks every live gate of toUpdateOnToggleChanged.
    void SetToggled(bool value);
    void Toggle() { SetToggled(!toggledOn); }
    bool IsMet() override { return toggledOn; }
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::ConditionallyActive, "VantorSDK.Scripts.Helper.ConditionallyActive")
RT_TYPE_NAME(VantorSDK::Scripts::Helper::ConditionallyActiveScriptCondition,
             "VantorSDK.Scripts.Helper.ConditionallyActiveScriptCondition")
