/*
 * Keeps one skip list for each scenario type in a table and looks up the running app's identifier
 * in it. Identifiers are upper-cased both when a list is made and when it is searched, so a plain
 * comparison is enough.
 */
#include "sdk/Scripts/TestScenarios/SkipScenarioAttribute.h"

#include "engine/Application.h"
#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/TestScenarios/BaseScenario.h"

#include <algorithm>
#include <utility>

namespace VantorSDK::Scripts::TestScenarios {
namespace {
engine::RunStatic<std::vector<std::pair<std::type_index, SkipScenarioAttribute>>> g_skipLists;
} // namespace

SkipScenarioAttribute::SkipScenarioAttribute(std::vector<std::string> appIds) {
    if (appIds.empty()) throw rt::ArgumentException("Value cannot be an empty collection.", "appIds");
    for (auto& id : appIds) _appIds.push_back(rt::ToUpperInvariant(id));
}

void SkipScenarioAttribute::Declare(std::type_index kind, SkipScenarioAttribute skipList) {
    auto& lists = *g_skipLists;
    // A second declaration for a kind replaces the first instead of adding to it, which leaves at
    // most one entry for the search to find.
    std::erase_if(lists, [&](const auto& entry) { return entry.first == kind; });
    lists.emplace_back(kind, std::move(skipList));
}

bool SkipScenarioAttribute::ShouldSkipScenario(const BaseScenario* scenario) {
    if (!scenario) throw rt::ArgumentNullException("scenario");
    // Gives the object's actual type, so a list declared on LoadToDashboardScenario does not cover
    // LoginEmailScenario, although that derives from it.
    const std::type_index kind = typeid(*scenario);
    const std::string app = rt::ToUpperInvariant(engine::Application::identifier());
    for (const auto& [declared, list] : *g_skipLists)
        if (declared == kind) return std::find(list._appIds.begin(), list._appIds.end(), app) != list._appIds.end();
    return false;
}

} // namespace VantorSDK::Scripts::TestScenarios
