/*
 * Fills the two tables that the scenarios depend on at run time: kinds by name and number, and
 * message receivers by name. It has to run before a scenario is looked up or sends its message.
 */
#include "sdk/Scripts/TestScenarios/ScenarioKinds.h"

#include "engine/MessageReceivers.h"
#include "sdk/Scripts/Attributes/TestScenarioAttribute.h"
#include "sdk/Scripts/TestScenarios/LevelRolloverScenario.h"
#include "sdk/Scripts/TestScenarios/LoadToDashboardScenario.h"
#include "sdk/Scripts/TestScenarios/LoginEmailScenario.h"
#include "sdk/Scripts/TestScenarios/LogoutScenario.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

namespace VantorSDK::Scripts::TestScenarios {

void RegisterScenarioKinds() {
    using Attributes::TestScenarioAttribute;
    TestScenarioAttribute::Register<LoadToDashboardScenario>("to.dashboard", 1, false);
    TestScenarioAttribute::Register<LoginEmailScenario>("login.email", 2, false);
    TestScenarioAttribute::Register<LogoutScenario>("logout.email", 3, false);
    TestScenarioAttribute::Register<LevelRolloverScenario>("level.rollover", 4, false);
    // The text must stay the same as the one EnterGameSceneScenario sends when the terms are not
    // yet agreed.
    engine::MessageReceivers::Register<General::TermsAgreement, &General::TermsAgreement::OnStartTermsAgreement>(
        "OnStartTermsAgreement");
}

} // namespace VantorSDK::Scripts::TestScenarios
