/*
 * Decides at wake whether this is a test run and, if so, makes sure one scenario of the wanted
 * number exists. Awake gathers the scenarios already placed, reads the number through the shared
 * harness view, and then leaves, keeps a placed scenario or adds a declared one.
 */
#include "sdk/Scripts/TestLab/TestLoops.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Attributes/TestScenarioAttribute.h"

#include <fmt/format.h>

#include <typeindex>
#include <vector>

namespace VantorSDK::Scripts::TestScenarios {

using Attributes::TestScenarioAttribute;

std::shared_ptr<TestScenarios::TestLabManager> TestLoops::TestLabManager() {
    auto& manager = *_testLabManager;
    if (!manager) manager = TestScenarios::TestLabManager::Instantiate();
    return manager;
}

int TestLoops::ScenarioNum() {
    // Reads the view without making one, so asking for the number never triggers a read of the
    // launch intent.
    const auto& manager = *_testLabManager;
    return manager ? manager->ScenarioNumber : TestScenarios::TestLabManager::NO_SCENARIO_PRESENT;
}

void TestLoops::DebugBreak() {
    // The break is tested first, because calling an empty std::function throws.
    if (engine::Application::isEditor() && *BreakIntoDebugger) (*BreakIntoDebugger)();
}

void TestLoops::Awake() {
    // The scenarios placed in the scenes, by the number their kind declares.
    std::vector<int> present;
    for (auto* component : engine::Object::FindObjectsOfType<engine::Component>(true)) {
        // typeid of the dereferenced pointer gives the component's actual class, which is what the
        // attribute is looked up by.
        if (const auto* info = TestScenarioAttribute::Of(typeid(*component))) present.push_back(info->ScenarioNum);
    }
    auto manager = TestLabManager();
    const int number = manager->ScenarioNumber;
    IsTestScenario = number >= 0;
    if (number < 0) {
        _testLabManager = nullptr; // a later read makes a fresh view
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Console::LogWarning("in a test scenario");
    // A placed scenario wins, and the declared kinds are then not examined at all.
    for (int declared : present)
        if (declared == number) return;

    std::vector<TestScenarioAttribute> kinds;
    for (auto& kind : TestScenarioAttribute::Declared())
        if (kind.ScenarioNum == number) kinds.push_back(std::move(kind));
    // Two kinds with one number leave no way to choose, so this throws instead of running
    // whichever comes first.
    if (kinds.size() > 1)
        throw rt::InvalidOperationException(fmt::format("more than one scenario kind declares the number {0}", number));
    if (kinds.empty()) {
        engine::Console::LogError(fmt::format("could not find scenario {0} to create", number));
        // In the editor the run stays open after the error; elsewhere it is ended as failed.
        if (engine::Application::isEditor()) {
            DebugBreak();
            return;
        }
        manager->EndFailedRun();
        return;
    }
    engine::Console::Log("creating scenario " + kinds.front().KindName);
    kinds.front().AddTo(gameObject());
}

} // namespace VantorSDK::Scripts::TestScenarios
