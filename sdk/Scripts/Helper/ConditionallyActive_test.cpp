/*
 * Checks which targets a gate switches on, from single conditions up to its reaction to scenes,
 * sign-out, shakes and script toggles. Small builders make the condition trees, and Place puts
 * each one in a new gate with its own pair of targets. Shown looks at the latest pair only, so
 * tests that hold several gates read the earlier ones through their target lists. Each test boots
 * the fixture before it places a gate.
 */
#include "sdk/Scripts/Helper/ConditionallyActive.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"
#include "sdk/Scripts/Gestures/GyroShake.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts;
using Gate = Helper::ConditionallyActive;
using Helper::ConditionallyActiveScriptCondition;

namespace {

// A condition whose answer the test sets.
struct Fixed : Gate::ICondition {
    explicit Fixed(bool met) : met(met) {}
    bool IsMet() override { return met; }
    bool met;
};

Gate::ConditionPtr Yes() { return std::make_shared<Fixed>(true); }
Gate::ConditionPtr No() { return std::make_shared<Fixed>(false); }
// T has to be constructible from a list of conditions, as the and/or operators are through their
// inherited constructor.
template <class T>
Gate::ConditionPtr Of(std::vector<Gate::ConditionPtr> conditions) {
    return std::make_shared<T>(std::move(conditions));
}
Gate::ConditionPtr Not(Gate::ConditionPtr inner) { return std::make_shared<Gate::LogicalNotOperator>(std::move(inner)); }
Gate::ConditionPtr Scenes(std::vector<std::string> names) { return std::make_shared<Gate::SceneCondition>(std::move(names)); }
Gate::ConditionPtr Shake(bool invert) {
    auto shake = std::make_shared<Gate::ShakeCondition>();
    shake->invertToggle = invert;
    return shake;
}
Gate::ConditionPtr Points(int required, bool metIfNoUrc) {
    auto points = std::make_shared<Gate::MinimumPointCondition>();
    points->pointsRequired = required;
    points->metIfNoUrc = metIfNoUrc;
    return points;
}

class ConditionallyActiveTest : public FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    // A gate over the condition with one met target and one not-met target.
    Gate* Place(Gate::ConditionPtr condition) {
        auto* object = engine::GameObject::Create("Gate");
        // Kept inactive until the condition and targets are set, so that Awake and the first
        // Recheck already find them.
        object->SetActive(false);
        auto* gate = object->AddComponent<Gate>();
        gate->condition = std::move(condition);
        // Each call replaces the fixture's pair; earlier targets stay reachable through their own
        // gate's lists.
        met = engine::GameObject::Create("Met");
        notMet = engine::GameObject::Create("Not met");
        gate->conditionMetTargets = {met};
        gate->conditionNotMetTargets = {notMet};
        object->SetActive(true);
        return gate;
    }
    // Whether the met target is on, checking that the not-met target says the opposite.
    bool Shown() const {
        // Two targets left in the same state, as when no recheck ran, fail here.
        EXPECT_NE(met->activeSelf(), notMet->activeSelf());
        return met->activeSelf();
    }
    // A shake device placed in the scene.
    Gestures::GyroShake* PlaceShake() {
        engine::Input::SetGyroSupported(true);
        auto* object = engine::GameObject::Create("Shake");
        object->SetActive(false);
        auto* shake = object->AddComponent<Gestures::GyroShake>();
        // Set while the object is still inactive, so the device wakes with its final settings.
        shake->permittedConditions = Gestures::GyroShake::Always;
        object->SetActive(true);
        return shake;
    }
    static void SetPoints(int points) {
        // Needs an existing user data manager. The gates read the balance when they are next
        // rechecked, so tests set it before placing a gate.
        auto config = std::make_shared<Data::Model::UserRewardConfig>();
        config->VantorPoints = points;
        Data::UserDataManager::Instance()->UserRewardConfig = config;
    }
    engine::GameObject* met = nullptr;
    engine::GameObject* notMet = nullptr;
};

TEST_F(ConditionallyActiveTest, ConditionTreesDecideWhichTargetsAreOn) {
    Boot();
    engine::SceneManager::RegisterScene("dashboard", [](engine::Scene) {});
    // Only "dashboard" gets loaded, so the scene rows below can name one loaded scene among others
    // that are not.
    engine::SceneManager::LoadScene("dashboard", engine::LoadSceneMode::Additive);
    fx.Frame();
    struct Case {
        const char* name;
        Gate::ConditionPtr condition;
        bool shown;
    };
    // The conditions are built here but asked only when Place activates their gate. An empty "or"
    // is met, so its negation is not. The signed-out points row uses a minimum of 0 and metIfNoUrc
    // = true, which leaves the missing sign-in as the one reason for its false.
    const Case cases[] = {
        {"empty and", Of<Gate::LogicalAndOperator>({}), true},
        {"empty or", Of<Gate::LogicalOrOperator>({}), true},
        {"and of yes and no", Of<Gate::LogicalAndOperator>({Yes(), No()}), false},
        {"and with a missing condition", Of<Gate::LogicalAndOperator>({Yes(), nullptr}), false},
        {"or of no and yes", Of<Gate::LogicalOrOperator>({No(), Yes()}), true},
        {"or of no", Of<Gate::LogicalOrOperator>({No()}), false},
        {"not yes", Not(Yes()), false},
        {"not no", Not(No()), true},
        {"not of an empty or", Not(Of<Gate::LogicalOrOperator>({})), false},
        {"a loaded scene", Scenes({"game", "dashboard"}), true},
        {"no loaded scene", Scenes({"game", "win-screen"}), false},
        {"no scenes named", Scenes({}), true},
        {"a build-time switch", std::make_shared<Gate::RequiresScriptingDefine>(), false},
        {"the editor flag outside the editor", [] {
             auto c = std::make_shared<Gate::EnvironmentCondition>();
             // Three flags are set and the row still expects false, so this run must be neither
             // the editor, a debug build nor staging.
             c->isEditor = c->isDebugBuild = c->isStaging = true;
             return Gate::ConditionPtr(c);
         }(), false},
        {"the production flag in production", [] {
             auto c = std::make_shared<Gate::EnvironmentCondition>();
             c->isProduction = true;
             return Gate::ConditionPtr(c);
         }(), true},
        // The engine runs as the Android build.
        {"the Android flag", [] {
             auto c = std::make_shared<Gate::PlatformCondition>();
             c->isAndroid = true;
             return Gate::ConditionPtr(c);
         }(), true},
        {"the iOS flag", [] {
             auto c = std::make_shared<Gate::PlatformCondition>();
             c->isIos = true;
             return Gate::ConditionPtr(c);
         }(), false},
        {"signed in, signed out", std::make_shared<Gate::AuthCondition>(), false},
        {"points, signed out", Points(0, true), false},
        {"no condition", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.condition);
        EXPECT_EQ(Shown(), c.shown);
    }
    // Comes from the last row, whose gate has no condition at all.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "no condition set!"));
}

TEST_F(ConditionallyActiveTest, APointsMinimumNeedsASignedInPlayerAndIsRecheckedOnSignOut) {
    auto* manager = BootReady();
    AgreeToTerms();
    SignIn(manager);
    auto* udm = Data::UserDataManager::Instance();
    // Sign-in takes some frames to complete, and none of the rows below mean anything without it,
    // hence the assertion.
    ASSERT_TRUE(RunUntil([&] { return udm->IsSignedIn(); }));
    struct Case {
        const char* name;
        int required;
        bool metIfNoUrc;
        std::optional<int> balance; // none: no reward configuration
        bool shown;
    };
    // The middle rows pin the boundary: 150 >= 150 is met and 150 >= 151 is not. "balance below"
    // also sets metIfNoUrc, to show that the flag is ignored once a configuration exists.
    const Case cases[] = {
        {"balance above", 100, false, 150, true},
        {"balance exactly", 150, false, 150, true},
        {"balance below", 151, true, 150, false},
        {"no configuration, met without one", 100, true, std::nullopt, true},
        {"no configuration", 100, false, std::nullopt, false},
    };
    std::vector<Gate*> shownGates;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.balance)
            SetPoints(*c.balance);
        else
            udm->UserRewardConfig = nullptr;
        // Placed after the balance is set, since activating the gate asks the condition straight
        // away.
        auto* gate = Place(Points(c.required, c.metIfNoUrc));
        EXPECT_EQ(Shown(), c.shown);
        // Gates that are already off could not show the effect of signing out, so only the others
        // are kept.
        if (c.shown) shownGates.push_back(gate);
    }
    auto* auth = Place(std::make_shared<Gate::AuthCondition>());
    EXPECT_TRUE(Shown());

    // Signing out rechecks every gate at once.
    SetPoints(1000);
    // The balance of 1000 exceeds every minimum in the table, so a target that now goes off does
    // so because of the sign-out and not for lack of points.
    udm->SignoutUser();
    ASSERT_TRUE(RunUntil([&] { return !udm->IsSignedIn(); }));
    fx.Frame();
    // Read through each gate's own list, because the fixture's pair now belongs to the sign-in
    // gate.
    for (auto* gate : shownGates) EXPECT_FALSE(gate->conditionMetTargets[0]->activeSelf());
    EXPECT_FALSE(auth->conditionMetTargets[0]->activeSelf());
}

TEST_F(ConditionallyActiveTest, AShakeFlipsEveryShakeConditionAndScriptTogglesRecheckTheirGates) {
    Boot();
    PlaceShake();
    auto* plain = Place(Shake(false));
    EXPECT_FALSE(Shown());
    // The toggle starts off: the plain gate compares false != false and hides, the inverted one
    // false != true and shows.
    auto* inverted = Place(Shake(true));
    EXPECT_TRUE(Shown()); // shown before the first shake

    // One toggle has to reach both gates through the shared state event. With the toggle on, true
    // != false shows the plain gate and true != true hides the inverted one.
    Gestures::GyroShake::Instance()->Toggle();
    EXPECT_TRUE(plain->conditionMetTargets[0]->activeSelf());
    EXPECT_FALSE(inverted->conditionMetTargets[0]->activeSelf());
    EXPECT_TRUE(inverted->conditionNotMetTargets[0]->activeSelf());

    // A script toggle rechecks only the gates it lists, and only on a change.
    auto* toggle = engine::GameObject::Create("Toggle")->AddComponent<ConditionallyActiveScriptCondition>();
    auto script = std::make_shared<Gate::ScriptCondition>();
    script->scriptCondition = toggle;
    auto* listed = Place(script);
    EXPECT_TRUE(Shown());
    // Filled in after the gate was placed: its first answer came from its own activation, and the
    // list matters only for later changes.
    toggle->toUpdateOnToggleChanged = {listed};
    toggle->SetToggled(false);
    EXPECT_FALSE(Shown());
    // Switched on by hand against the toggle's state. A recheck would turn it off again, so
    // finding it on after the repeated false proves that none ran.
    listed->conditionMetTargets[0]->SetActive(true);
    toggle->SetToggled(false); // no change: no recheck
    EXPECT_TRUE(met->activeSelf());
    toggle->Toggle();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(toggle->IsMet());
    script->scriptCondition = nullptr; // none set counts as on
    EXPECT_TRUE(script->IsMet());
}

TEST_F(ConditionallyActiveTest, GatesFollowScenesAsTheyLoadAndUnloadAndStopListeningWhenDestroyed) {
    Boot();
    engine::SceneManager::RegisterScene("game", [](engine::Scene) {});
    // The scene is registered but not loaded yet, so the gate starts unmet.
    auto* gate = Place(Scenes({"game"}));
    EXPECT_FALSE(Shown());
    engine::SceneManager::LoadScene("game", engine::LoadSceneMode::Additive);
    fx.Frame();
    EXPECT_TRUE(Shown());
    auto unload = engine::SceneManager::UnloadSceneAsync("game");
    // Unloading is asynchronous; the gate is checked once the operation reports that it is done.
    ASSERT_TRUE(RunUntil([&] { return unload->isDone(); }));
    EXPECT_FALSE(Shown());

    // Without targets the gate says so; once destroyed it no longer listens.
    auto* object = engine::GameObject::Create("Empty gate");
    object->SetActive(false);
    // This gate has a condition, so the targets are all it lacks. It is built without Place, which
    // leaves the fixture's pair with the first gate.
    object->AddComponent<Gate>()->condition = Yes();
    object->SetActive(true);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "no targets set!"));
    engine::Object::Destroy(gate->gameObject());
    // The destruction takes effect by the end of this frame, so the gate is gone before the scene
    // loads again.
    fx.Frame();
    met->SetActive(false);
    // Loading "game" would turn the met target on if the destroyed gate were still subscribed, so
    // the target staying off shows that OnDestroy removed its handlers.
    engine::SceneManager::LoadScene("game", engine::LoadSceneMode::Additive);
    fx.Frame();
    EXPECT_FALSE(met->activeSelf());
}

} // namespace
