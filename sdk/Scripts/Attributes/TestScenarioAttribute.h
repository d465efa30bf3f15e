#pragma once
// The declarations of the test scenario kinds: each kind's name, number and the IsAddedRuntime flag
// (which nothing reads), with the way to add a component of the kind to an object. The registry is
// explicit: the SDK's start-up registration declares the kinds, as it registers the link marks.
//     TestScenarioAttribute::Register<LoadToDashboardScenario>("to.dashboard", 1, false);
// The declarations belong to the run that registered them. Main thread only.
#include "engine/GameObject.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace VantorSDK::Scripts::Attributes {

class TestScenarioAttribute {
public:
    std::string ScenarioName;
    int ScenarioNum = 0;
    bool IsAddedRuntime = false;
    std::type_index Kind = typeid(void);
    // The kind's class name ("LoadToDashboardScenario").
    std::string KindName;
    std::function<engine::Component*(engine::GameObject*)> AddTo;

    static void Register(TestScenarioAttribute declaration);
    template <class Kind>
    static void Register(std::string scenarioName, int scenarioNum, bool addToLoopsRuntime) {
        Register(TestScenarioAttribute{std::move(scenarioName), scenarioNum, addToLoopsRuntime, typeid(Kind),
                                       rt::TypeName<Kind>().Name,
                                       [](engine::GameObject* object) -> engine::Component* {
                                           return object->AddComponent<Kind>();
                                       }});
    }
    // Every declaration of the run, in the order registered.
    static std::vector<TestScenarioAttribute> Declared();
    // The declaration made on exactly this kind; null for a kind without one.
    static const TestScenarioAttribute* Of(std::type_index kind);
    // Drops the declaration of one kind (tests that declare kinds of their own).
    static void Unregister(std::type_index kind);
};

} // namespace VantorSDK::Scripts::Attributes
