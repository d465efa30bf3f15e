// The dashboard scene as the program builds it provides every editor reference its components mark as
// required; one taken away is reported by the required-reference checker.
#include "app/scenes/DashboardScene.h"
#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "platform/navigation/View.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Helper/RequiredChecker.h"
#include "sdk/Scripts/Referral/ReferralHandler.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace VantorSDK::Scripts;
using Helper::RequiredChecker;

class DashboardReferencesTest : public engine::testing::EngineTest {
protected:
    // The templates are registered before Boot, whose callback builds the dashboard, so they are
    // available while the scene is put together. One frame then runs before a test looks at the
    // components.
    void SetUp() override {
        fx.Create();
        VantorSDK::RegisterTemplates();
        fx.Boot([](engine::Scene) { app::scenes::BuildDashboard(); }, "dashboard");
        fx.Frame();
    }

    // Finds the scene's single T. Any other count fails the test under the type's name without
    // stopping it; the result is then the first one found, or null when there is none.
    template <class T>
    static T* Only() {
        auto found = engine::Object::FindObjectsOfType<T>(true);
        EXPECT_EQ(found.size(), 1u) << rt::TypeName<T>().Name;
        return found.empty() ? nullptr : found.front();
    }

    // Every marked component of the scene checks itself, as its object would.
    void CheckAll() {
        RequiredChecker::CheckForMissingRequiredFields(Only<Dashboard::DashboardManager>(), true);
        RequiredChecker::CheckForMissingRequiredFields(Only<UI::UIController>(), true);
        RequiredChecker::CheckForMissingRequiredFields(Only<UI::SoundEffects>(), true);
        RequiredChecker::CheckForMissingRequiredFields(Only<Account::CredentialHandler>(), true);
        RequiredChecker::CheckForMissingRequiredFields(Only<Verification::VerificationHandler>(), true);
        RequiredChecker::CheckForMissingRequiredFields(Only<Referral::ReferralHandler>(), true);
        RequiredChecker::CheckForMissingRequiredFields(Only<CrossPromotion::VantorGamesHandler>(), true);
    }

    // Keeps just the checker's lines out of the logged errors. Being a set, it ignores their order
    // and folds a line reported twice into one.
    std::set<std::string> Reports() const {
        std::set<std::string> lines;
        for (const auto& line : fx.Messages(engine::LogType::Error))
            if (line.find("is required but not assigned") != std::string::npos) lines.insert(line);
        return lines;
    }
};

// The untouched scene has to give an empty set first; otherwise a reference missing from the start
// would be mixed into every later comparison.
TEST_F(DashboardReferencesTest, TheFullSceneIsCompleteAndAReferenceTakenAwayIsReported) {
    CheckAll();
    EXPECT_EQ(Reports(), std::set<std::string>{});

    // The name labels a failure, takeAway breaks one reference in the live scene, and report is
    // the whole line expected for it: object name, then type and field.
    struct Case {
        const char* name;
        std::function<void()> takeAway;
        std::string report;
    };
    // The cases cover different ways of being unassigned. The first destroys the label but leaves
    // the field pointing at it, the second adds an empty entry to a list that is otherwise filled,
    // and the rest blank the field itself.
    const std::vector<Case> cases{
        {"the version line", [] { engine::Object::DestroyImmediate(Only<Dashboard::DashboardManager>()->VersionText->gameObject()); },
         "Dashboard: DashboardManager.VersionText is required but not assigned"},
        {"one of the cash-out timers", [] { Only<Dashboard::DashboardManager>()->CashOutTimers.emplace_back(); },
         "Dashboard: DashboardManager.CashOutTimers is required but not assigned"},
        {"the play sound", [] { Only<UI::SoundEffects>()->playButton = {}; },
         "Sound Effects: SoundEffects.playButton is required but not assigned"},
        // Required in Android builds, which this one is.
        {"the cash-out view", [] { Only<UI::UIController>()->CashOut = {}; },
         "UI Controller: UIController.CashOut is required but not assigned"},
        {"the referral page's header", [] { Only<Referral::ReferralHandler>()->webviewHeaderText = {}; },
         "Referral(Clone): ReferralHandler.webviewHeaderText is required but not assigned"},
        {"the more-games button", [] { Only<CrossPromotion::VantorGamesHandler>()->moreVantorGamesButton = {}; },
         "More Games Panel(Clone): VantorGamesHandler.moreVantorGamesButton is required but not assigned"},
    };
    // Grows with each case, because nothing taken away is put back: after the third case the
    // checker must report three lines. This also shows that one missing reference does not hide
    // another.
    std::set<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.takeAway();
        expected.insert(c.report);
        // Drops the lines of the previous pass, so the comparison sees what this pass reports,
        // including the earlier breakages again.
        fx.ClearLines();
        CheckAll();
        EXPECT_EQ(Reports(), expected);
    }
}

} // namespace
