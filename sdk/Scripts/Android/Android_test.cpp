/*
 * Tests the Android bridge against a scripted native side that records calls, fails on request and
 * holds permission requests until the test answers them. Each test boots the engine itself,
 * because some must set options or failures beforehand. Results are checked from three sides: the
 * returned state, the exact native calls and the logged lines.
 */
#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Android/AndroidCallback.h"
#include "sdk/Scripts/Android/AndroidUtil.h"
#include "sdk/Scripts/Android/AppStatusPlugin.h"
#include "sdk/Scripts/Android/EditorTestLabManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace VantorSDK::Scripts::Android;
using platform::android::AndroidNative;
using platform::android::ScriptedAndroidNative;

namespace {

// Shares one scripted native side between the test and the code under test. A test that replaces
// it must also install the new one, or it would script an object nobody calls.
class AndroidBridgeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { AndroidNative::Install(native); }
    void TearDown() override {
        // The engine goes down first, so components that stop during shutdown still find the
        // native side installed.
        fx.Shutdown();
        AndroidNative::ResetForTesting();
    }
    // The plugin, started (its native object made when the component starts).
    AppStatusPlugin* Plugin() {
        auto* plugin = AppStatusPlugin::Instance();
        fx.Frame();
        return plugin;
    }
    size_t Errors(const std::string& text) const {
        size_t n = 0;
        // Each line adds 0 or 1: it must be an error or an exception and contain the text anywhere
        // in its message.
        for (const auto& line : fx.Lines())
            n += (line.type == engine::LogType::Error || line.type == engine::LogType::Exception) &&
                 line.message.find(text) != std::string::npos;
        return n;
    }
    std::shared_ptr<ScriptedAndroidNative> native = std::make_shared<ScriptedAndroidNative>();
};

TEST_F(AndroidBridgeTest, ListeningCallsTheNativeSideOnlyOnAChange) {
    fx.Boot();
    auto* plugin = Plugin();
    EXPECT_TRUE(plugin->HasNativePlugin());
    EXPECT_EQ(native->Calls(), (std::vector<std::string>{"CurrentActivity", "CreateAppStatus com.vantor.player.PlayerActivity"}));
    // Clears the start-up calls so that the later comparison covers only what Listen causes.
    native->ClearCalls();

    plugin->Listen(false); // before any start
    EXPECT_EQ(Errors("AppStatusPlugin: already stopped listening!"), 1u);
    plugin->Listen(true);
    plugin->Listen(true);
    EXPECT_EQ(Errors("AppStatusPlugin: already listening!"), 1u);
    EXPECT_TRUE(plugin->IsListening());
    plugin->Listen(false);
    EXPECT_FALSE(plugin->IsListening());
    // Four Listen calls led to just two native ones: the early stop and the repeated start were
    // logged as errors and went no further.
    EXPECT_EQ(native->Calls(), (std::vector<std::string>{"StartListening", "StopListening"}));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AppStatusPlugin: Listening [True]"));

    native->SetUserWentHome(true);
    EXPECT_TRUE(plugin->CheckIfUserWentHome());
    native->SetUserWentHome(false);
    EXPECT_FALSE(plugin->CheckIfUserWentHome());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AppStatusPlugin: User went home [False]"));
}

TEST_F(AndroidBridgeTest, AFailingNativeSideKeepsTheStateAndCountsAsGoneHome) {
    // One way for the native side to fail. A null startSource means the start itself succeeds and
    // the plugin has its native object.
    struct Case {
        const char* name;
        std::vector<const char*> failing;
        bool classMissing;
        const char* startSource; // the source of the exception logged at start, if any
    };
    // Only the first case lists the later calls as failing. In the other two no native object
    // comes into being, so listening and the home check fail without that.
    const Case cases[] = {
        {"start and stop fail", {"StartListening", "StopListening", "CheckIfUserWentHome"}, false, nullptr},
        {"the activity cannot be read", {"CurrentActivity"}, false, "AppStatusPlugin:Start"},
        {"the class is missing", {}, true, "AppStatusPlugin:Start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new engine and a new native side, so no state or log expectation leans
        // on the case before. On the first pass nothing has been booted yet.
        fx.Shutdown();
        native = std::make_shared<ScriptedAndroidNative>();
        AndroidNative::Install(native);
        // Failures are armed before the boot because the plugin reaches for its native object as
        // soon as it starts.
        for (const char* call : c.failing) native->Fail(call);
        native->SetAppStatusClassMissing(c.classMissing);
        fx.Boot();
        auto* plugin = Plugin();
        EXPECT_EQ(plugin->HasNativePlugin(), c.startSource == nullptr);
        if (c.startSource) {
            EXPECT_GE(Errors(c.startSource), 1u);
        }

        plugin->Listen(true);
        EXPECT_FALSE(plugin->IsListening()); // kept
        // At least one line is asked for, since a single failure may be logged more than once.
        EXPECT_GE(Errors("AppStatusPlugin:Listen(True)"), 1u);
        // No case scripts the player as gone home, so true can come only from the failure.
        EXPECT_TRUE(plugin->CheckIfUserWentHome());
        EXPECT_GE(Errors("AppStatusPlugin:CheckIfUserWentHome"), 1u);
    }

    // A stop that fails leaves it listening.
    fx.Shutdown();
    native = std::make_shared<ScriptedAndroidNative>();
    AndroidNative::Install(native);
    fx.Boot();
    auto* plugin = Plugin();
    plugin->Listen(true);
    // Armed after listening has begun, so the start succeeds and only the stop fails.
    native->Fail("StopListening");
    plugin->Listen(false);
    EXPECT_TRUE(plugin->IsListening());
    EXPECT_GE(Errors("AppStatusPlugin:Listen(False)"), 1u);
}

TEST_F(AndroidBridgeTest, PermissionsAreGrantedAtOnceOrByTheFirstAnswer) {
    fx.Boot();
    native->Grant("android.permission.POST_NOTIFICATIONS");
    auto granted = AndroidUtil::RequestPermission("android.permission.POST_NOTIFICATIONS");
    ASSERT_TRUE(granted.IsCompletedSuccessfully());
    EXPECT_EQ(granted.GetResult(), AndroidUtil::PermissionResult::Granted);
    // No held request shows that the existing grant was enough and the platform was not asked.
    EXPECT_EQ(native->HeldRequests(), 0u); // not asked

    using Answer = ScriptedAndroidNative::Answer;
    struct Case {
        Answer answer;
        AndroidUtil::PermissionResult result;
    };
    const Case cases[] = {{Answer::Granted, AndroidUtil::PermissionResult::Granted},
                          {Answer::Denied, AndroidUtil::PermissionResult::Denied},
                          {Answer::DeniedAndDontAskAgain, AndroidUtil::PermissionResult::DeniedAndDontAskAgain}};
    // All turns ask for the same permission. The granted answer comes first and later turns still
    // expect an open request, so the loop relies on an answer not counting as a grant on the
    // scripted side.
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::EnumToString(c.result));
        auto asked = AndroidUtil::RequestPermission("android.permission.CAMERA");
        EXPECT_FALSE(asked.IsCompleted());
        // Fatal, because the answer below needs exactly this request to be waiting.
        ASSERT_EQ(native->HeldRequests(), 1u);
        ASSERT_TRUE(native->AnswerPermission(c.answer));
        ASSERT_TRUE(asked.IsCompletedSuccessfully());
        EXPECT_EQ(asked.GetResult(), c.result);
    }

    // Off the main thread the request is refused before anything is asked.
    std::exception_ptr offMain;
    // An exception that leaves a thread's function ends the process, so it is caught and carried
    // out as a pointer. The join makes it readable here.
    std::thread([&] {
        try {
            (void)AndroidUtil::RequestPermission("android.permission.CAMERA");
        } catch (...) {
            offMain = std::current_exception();
        }
    }).join();
    ASSERT_TRUE(offMain);
    EXPECT_EQ(rt::ExceptionMessage(offMain), "must be executed on main thread");
    EXPECT_EQ(native->HeldRequests(), 0u);
}

TEST_F(AndroidBridgeTest, TheApiLevelIsReadOnceOnADeviceAndRefusedInTheEditor) {
    // The editor flag is set before the boot, here and again after the restart below.
    fx.options().isEditor = true;
    fx.Boot();
    try {
        AndroidUtil::CurrentApiLevel();
        ADD_FAILURE() << "no failure in the editor";
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "only valid on devices");
    }

    fx.Shutdown();
    fx.options().isEditor = false;
    fx.Boot();
    // The failure comes first to show that it is not cached: once it is lifted, the next read
    // reaches the platform and gets 29.
    native->Fail("SdkInt");
    EXPECT_THROW(AndroidUtil::CurrentApiLevel(), rt::Exception);
    native->Fail("SdkInt", false);
    native->SetSdkInt(29);
    EXPECT_EQ(AndroidUtil::CurrentApiLevel(), 29);
    // The platform now says 34, yet 29 is still returned, which proves the value comes from the
    // cache.
    native->SetSdkInt(34);
    EXPECT_EQ(AndroidUtil::CurrentApiLevel(), 29); // kept
}

TEST_F(AndroidBridgeTest, CallbacksAndTheEditorHarness) {
    fx.Boot();
    // A null pointer becomes an empty std::function, which the constructor refuses, so the fault
    // shows at creation and not at the first Call().
    EXPECT_THROW(AndroidCallback(nullptr), rt::ArgumentNullException);
    int calls = 0;
    AndroidCallback callback([&] { ++calls; });
    callback.Call();
    EXPECT_EQ(calls, 1);
    EXPECT_STREQ(callback.InterfaceName(), "com.vantor.util.ICallback");

    auto harness = std::make_unique<EditorTestLabManager>();
    // The scenario number is -1 until one is set.
    EXPECT_EQ(harness->ScenarioNumber, -1);
    harness->LogToResults("scenario 3 passed");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "[EditorTestLabManager:Results] scenario 3 passed"));
    harness->NotifyHarnessTestIsComplete();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "[EditorTestLabManager] test harness complete"));
    EXPECT_EQ(harness->EditorPauses(), 1);
    harness->EndFailedRun();
    // The count adds up over both endings: completing the test paused the editor once, and ending
    // a failed run pauses it again.
    EXPECT_EQ(harness->EditorPauses(), 2);
}

} // namespace
