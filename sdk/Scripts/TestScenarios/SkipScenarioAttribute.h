#pragma once
// A skip list declared on a scenario kind: the application identifiers under which that kind does not
// run (kept upper-cased, so they match in any case). The declarations belong to the run that made them.
// Main thread only.
#include <string>
#include <typeindex>
#include <vector>

namespace VantorSDK::Scripts::TestScenarios {

class BaseScenario;

class SkipScenarioAttribute {
public:
    // An empty list raises rt::ArgumentException "Value cannot be an empty collection." for "appIds".
    explicit SkipScenarioAttribute(std::vector<std::string> appIds);
    const std::vector<std::string>& AppIds() const { return _appIds; }

    static void Declare(std::type_index kind, SkipScenarioAttribute skipList);
    template <class Kind>
    static void Declare(std::vector<std::string> appIds) {
        Declare(typeid(Kind), SkipScenarioAttribute(std::move(appIds)));
    }
    // Whether the running app's identifier is in the skip list of the scenario's own kind; a kind without
    // one is never skipped. A null scenario raises rt::ArgumentNullException "scenario".
    static bool ShouldSkipScenario(const BaseScenario* scenario);

private:
    std::vector<std::string> _appIds;
};

} // namespace VantorSDK::Scripts::TestScenarios
