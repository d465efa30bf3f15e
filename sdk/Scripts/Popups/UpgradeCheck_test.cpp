/*
 * Runs the upgrade check against a scripted backend: a test scripts the answer of requiresUpgrade,
 * boots, adds the check to a dashboard object and steps frames until the answer shows in the
 * console or as an alert. A true answer must block the player; false, malformed and failed answers
 * must let the player go on. The answer has to be scripted before the check is added, since the
 * check asks for it by itself.
 */
#include "sdk/Scripts/Dashboard/UpgradeCheck.h"

#include "engine/Application.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Popups/AlertPanel.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using General::UpgradeCheck;
using engine::LogType;
using Json = nlohmann::ordered_json;
using platform::backend::FunctionsErrorCode;

namespace {

class UpgradeCheckTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // The check sends this version with its call, so it is set before a test boots.
        fx.options().version = "1.4.0";
    }
    // The dashboard adds the check to itself when its scene starts.
    UpgradeCheck* AddToDashboard() {
        dashboard = engine::GameObject::Create("Dashboard");
        return dashboard->AddComponent<UpgradeCheck>();
    }
    size_t Calls() const { return backend->CallsTo("requiresUpgrade").size(); }
    std::shared_ptr<Popups::Alert> ShownAlert() const {
        auto* panel = Popups::AlertPanel::Instance();
        return panel ? panel->CurrentAlert() : nullptr;
    }

    engine::GameObject* dashboard = nullptr;
};

TEST_F(UpgradeCheckTest, OnlyATrueAnswerBlocksThePlayer) {
    struct Case {
        const char* name;
        // Scripts the backend for the row; it is applied to the backend in use once the run is set
        // up.
        std::function<void(platform::backend::ScriptedBackend&)> reply;
        const char* line; // the console line of the answer
        LogType type;
        bool blocks;
    };
    const std::vector<Case> cases = {
        {"false", [](auto& b) { b.SetReply("requiresUpgrade", Json{{"requiresUpgrade", false}}); },
         "App Requires upgrade? False", LogType::Log, false},
        {"true", [](auto& b) { b.SetReply("requiresUpgrade", Json{{"requiresUpgrade", true}}); },
         "App Requires upgrade? True", LogType::Log, true},
        {"missing key", [](auto& b) { b.SetReply("requiresUpgrade", Json{{"upgrade", true}}); },
         "Failed to perform upgrade check. The given key 'requiresUpgrade' was not present in the dictionary.",
         LogType::Error, false},
        {"text value", [](auto& b) { b.SetReply("requiresUpgrade", Json{{"requiresUpgrade", "true"}}); },
         "Failed to perform upgrade check. 'requiresUpgrade' is not a boolean", LogType::Error, false},
        {"failed call",
         [](auto& b) { b.SetFailure("requiresUpgrade", FunctionsErrorCode::Unavailable, "no network"); },
         "Failed to perform upgrade check. no network", LogType::Error, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each answer in a run of its own.
        if (&c != &cases.front()) {
            // The first row uses the engine and backend from SetUp; each later one ends the run
            // before it and starts with empty console lines and a new backend, so the count of one
            // call and the lines looked for belong to that row alone.
            fx.Shutdown();
            platform::backend::FirebaseApp::ResetForTesting();
            fx.ClearLines();
            backend = std::make_shared<platform::backend::ScriptedBackend>();
        }
        c.reply(*backend);
        BootReady();
        auto* check = AddToDashboard();
        ASSERT_TRUE(RunUntil([&] { return fx.HasLine(c.type, c.line); }));
        // One frame more, so that a block following the line has been shown before it is checked.
        fx.Frame();

        ASSERT_EQ(Calls(), 1u);
        EXPECT_EQ(backend->CallsTo("requiresUpgrade")[0].Data["appVersion"], "1.4.0");
        EXPECT_TRUE(fx.HasLine(LogType::Log, "UpgradeCheck.InitializeFirebase()"));
        auto alert = ShownAlert();
        EXPECT_EQ(alert != nullptr, c.blocks);
        // Blocking also switches the check itself off; on the other answers it stays enabled.
        EXPECT_EQ(check->enabled(), !c.blocks);
        EXPECT_EQ(fx.HasLine(LogType::Warning, "UpgradeCheck.BlockUser() - forcing user to upgrade"), c.blocks);
        EXPECT_EQ(fx.HasLine(LogType::Log, "Application version running 1.4.0. Requires upgrade!"), c.blocks);
    }
}

TEST_F(UpgradeCheckTest, TheAlertsOnlyButtonOpensTheStorePageAndQuits) {
    backend->SetReply("requiresUpgrade", Json{{"requiresUpgrade", true}});
    BootReady();
    AddToDashboard();
    ASSERT_TRUE(RunUntil([&] { return ShownAlert() != nullptr; }));
    // Frames in which the alert could be raised a second time; the single warning below shows it
    // was not.
    fx.Frames(3);
    auto alert = ShownAlert();
    EXPECT_EQ(alert->Title, "Upgrade Required");
    EXPECT_EQ(alert->Message, "Your build is out of date. Please upgrade to the latest version before continuing.");
    EXPECT_TRUE(alert->Cancelable);
    ASSERT_TRUE(alert->PositiveButton);
    EXPECT_EQ(alert->PositiveButton->Title, "OK");
    EXPECT_FALSE(alert->NegativeButton);
    EXPECT_EQ(fx.CountLines(LogType::Warning), 1u); // shown once

    Popups::AlertPanel::Instance()->positiveButton->Click();
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{Data::GameConfig::RateURL()});
    // Quitting is checked a frame after the click, not in the click itself.
    fx.Frame();
    EXPECT_TRUE(fx.engine().HasQuit());
}

TEST_F(UpgradeCheckTest, ALateAnswerIsShownByTheNextDashboard) {
    backend->SetReply("requiresUpgrade", Json{{"requiresUpgrade", true}});
    // Holds the answer at the backend, so the call is made but stays open until the test releases
    // it.
    backend->SetHold("requiresUpgrade", true);
    BootReady();
    AddToDashboard();
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount("requiresUpgrade") == 1; }));

    // The player leaves the dashboard before the answer comes.
    engine::Object::Destroy(dashboard);
    fx.Frame();
    EXPECT_EQ(backend->ReleaseHeld("requiresUpgrade"), 1u);
    // The answer outlives the dashboard that asked: the static flag turns true, but with no check
    // in the scene no alert comes up.
    ASSERT_TRUE(RunUntil([&] { return UpgradeCheck::ShouldBlockUser(); }));
    EXPECT_EQ(ShownAlert(), nullptr);

    // The next visit shows it at its first frame, and asks again.
    AddToDashboard();
    fx.Frame();
    ASSERT_NE(ShownAlert(), nullptr);
    EXPECT_EQ(ShownAlert()->Title, "Upgrade Required");
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount("requiresUpgrade") == 1; }));
    // One call from each dashboard; the second is still held, so the alert came from the first
    // answer.
    EXPECT_EQ(Calls(), 2u);
}

} // namespace
