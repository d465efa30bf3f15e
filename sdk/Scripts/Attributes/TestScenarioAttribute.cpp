/*
 * Keeps the declarations in one vector that lives for the run, in registration order, and finds or
 * drops them by a linear search on the exact type.
 */
#include "sdk/Scripts/Attributes/TestScenarioAttribute.h"

#include "engine/RunStatic.h"

#include <algorithm>

namespace VantorSDK::Scripts::Attributes {
namespace {
engine::RunStatic<std::vector<TestScenarioAttribute>> g_declared;
} // namespace

void TestScenarioAttribute::Register(TestScenarioAttribute declaration) { g_declared->push_back(std::move(declaration)); }

std::vector<TestScenarioAttribute> TestScenarioAttribute::Declared() { return *g_declared; }

// The pointer aims into the vector itself, so it must not be kept across a later Register or
// Unregister. If a kind was declared twice, the earliest declaration wins.
const TestScenarioAttribute* TestScenarioAttribute::Of(std::type_index kind) {
    for (const auto& declaration : *g_declared)
        if (declaration.Kind == kind) return &declaration;
    return nullptr;
}

void TestScenarioAttribute::Unregister(std::type_index kind) {
    auto& declared = *g_declared;
    declared.erase(std::remove_if(declared.begin(), declared.end(), [&](const auto& d) { return d.Kind == kind; }),
                   declared.end());
}

} // namespace VantorSDK::Scripts::Attributes
