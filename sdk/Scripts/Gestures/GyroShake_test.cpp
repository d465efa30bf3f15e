/*
 * Drives the shake detector with made-up accelerometer readings and frames of 1/60 s, then checks
 * its toggle, its two events and its log lines. A test boots a device, places the component with
 * its permitted conditions, lets time pass at rest and then jolts it. Both events write into one
 * list, so that list shows their order as well as their values. The remaining tests cover which
 * builds and devices enable the component and what happens to a second instance.
 */
#include "sdk/Scripts/Gestures/GyroShake.h"

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using VantorSDK::Scripts::Gestures::GyroShake;

namespace {

constexpr engine::Vector3 kAtRest{0, -1, 0};
// Differs from kAtRest by 3 g along x, which is above the default threshold of 2.5 g.
constexpr engine::Vector3 kJolt{3, -1, 0};

class GyroShakeTest : public engine::testing::EngineTest {
protected:
    // A device with a gyroscope, lying still; the first half second passes (no shake counts before
    // minTimeBetweenShakes has passed since start-up).
    void BootDevice(bool gyro = true) {
        fx.Boot();
        engine::Input::SetGyroSupported(gyro);
        engine::Input::SetAcceleration(kAtRest);
    }
    // BootDevice has to come first, because whether the component gets enabled depends on the
    // gyroscope setting made there.
    GyroShake* Place(std::int32_t permitted) {
        auto* object = engine::GameObject::Create("Shake");
        // The object stays inactive until permittedConditions is set; the field defaults to Never,
        // and the conditions decide whether the component is enabled on activation.
        object->SetActive(false);
        auto* shake = object->AddComponent<GyroShake>();
        shake->permittedConditions = permitted;
        object->SetActive(true);
        // std::to_string turns the bool into "1" or "0", hence entries such as "onShake 1".
        shake->onShake += rt::Delegate<bool>([this](bool state) { told.push_back("onShake " + std::to_string(state)); });
        GyroShake::StateChanged +=
            rt::Delegate<bool>([this](bool state) { told.push_back("StateChanged " + std::to_string(state)); });
        return shake;
    }
    // One frame of a jolt, then still again.
    void Jolt() {
        // Only one frame sees the jolt; the resting value set afterwards is read from the next
        // frame on.
        engine::Input::SetAcceleration(kJolt);
        fx.Frame();
        engine::Input::SetAcceleration(kAtRest);
    }
    std::vector<std::string> told;
};

TEST_F(GyroShakeTest, AJoltFlipsTheToggleButNotTwiceWithinTheMinimumTime) {
    BootDevice();
    auto* shake = Place(GyroShake::Always);
    // One second at rest, longer than the 0.5 s that must pass after start-up before a shake
    // counts.
    fx.Frames(60);
    EXPECT_FALSE(GyroShake::ToggleState());

    Jolt();
    EXPECT_TRUE(GyroShake::ToggleState());
    EXPECT_EQ(told, (std::vector<std::string>{"onShake 1", "StateChanged 1"}));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "GyroShake: True"));

    // 23 frames and the jolt's own make 24, and 24/60 = 0.4 s is within the 0.5 s minimum, so
    // neither the toggle nor the list changes.
    fx.Frames(23); // the second jolt 0.4 s after the first
    Jolt();
    EXPECT_TRUE(GyroShake::ToggleState());
    EXPECT_EQ(told.size(), 2u);

    // 13 more frames bring the total to 37, about 0.62 s after the first jolt. The time runs from
    // the last accepted shake, so the refused jolt did not restart it.
    fx.Frames(12); // 0.6 s after the first
    Jolt();
    EXPECT_FALSE(GyroShake::ToggleState());
    EXPECT_EQ(told.back(), "StateChanged 0");

    // No frame has passed since the last shake, yet the toggle flips: the minimum time does not
    // hold back this direct call.
    shake->Toggle(); // the editor action counts as a shake
    EXPECT_TRUE(GyroShake::ToggleState());

    // Lying still never shakes; the toggle is off once the instance is gone.
    fx.Frames(120);
    EXPECT_TRUE(GyroShake::ToggleState());
    engine::Object::Destroy(shake->gameObject());
    fx.Frame();
    EXPECT_FALSE(GyroShake::ToggleState());
}

TEST_F(GyroShakeTest, ItRunsOnlyWithAGyroscopeAndWhereItsConditionsAllow) {
    // One row per combination of permitted conditions and device. The conditions are bit flags, so
    // 2 | 8 = 10 permits development and staging builds, and one matching bit is enough. In the
    // editor the row without a gyroscope is still enabled.
    struct Case {
        const char* name;
        std::int32_t permitted;
        bool gyro, editor, debug;
        bool enabled;
        const char* line; // a line of the verdict
    };
    // This is a production build: InProdBuilds matches, InStagingBuilds never does.
    const Case cases[] = {
        {"always", GyroShake::Always, true, false, false, true, ""},
        {"never", GyroShake::Never, true, false, false, false, "GyroShake: never permitted"},
        {"production", GyroShake::InProdBuilds, true, false, false, true, "GyroShake enabled: True"},
        {"staging only", GyroShake::InStagingBuilds, true, false, false, false,
         "GyroShake: not enabled due to permitted conditions"},
        {"editor only, outside it", GyroShake::InEditor, true, false, false, false, "GyroShake enabled: False"},
        {"editor only, inside it", GyroShake::InEditor, false, true, false, true, "GyroShake enabled: True"},
        {"debug builds", GyroShake::InDevBuilds | GyroShake::InStagingBuilds, true, false, true, true,
         "GyroShake enabled: True"},
        {"no gyroscope", GyroShake::Always, false, false, false, false, "GyroShake: Gyro not supported on this device."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are changed between the shutdown and the next boot, so that each case starts
        // up with its own build kind.
        fx.Shutdown();
        fx.options().isEditor = c.editor;
        fx.options().isDebugBuild = c.debug;
        BootDevice(c.gyro);
        auto* shake = Place(c.permitted);
        EXPECT_EQ(shake->enabled(), c.enabled);
        // An empty text means that the case checks no log line.
        if (*c.line) {
            // The text matters here, not the severity, so a log, a warning or an error will do.
            EXPECT_TRUE(fx.HasLine(engine::LogType::Log, c.line) || fx.HasLine(engine::LogType::Warning, c.line) ||
                        fx.HasLine(engine::LogType::Error, c.line));
        }
        fx.Frames(60);
        Jolt();
        // Every case gets the same jolt, so the toggle turns on exactly where the component was
        // enabled.
        EXPECT_EQ(GyroShake::ToggleState(), c.enabled);
    }
}

TEST_F(GyroShakeTest, ASecondInstanceIsRefused) {
    BootDevice();
    Place(GyroShake::Always);
    auto* second = engine::GameObject::Create("Second")->AddComponent<GyroShake>();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Exception, "can only have one instance of GyroShake") ||
                fx.HasLine(engine::LogType::Error, "can only have one instance of GyroShake"));
    (void)second;
    fx.Frames(60);
    Jolt();
    EXPECT_TRUE(GyroShake::ToggleState()); // the first one still answers, once
}

} // namespace
