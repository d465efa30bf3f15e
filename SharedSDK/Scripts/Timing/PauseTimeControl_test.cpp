/*
 * Pauses and resumes a control while a second component on the same object changes the time scale
 * from its update. The control's late update has the last word in each frame, so the checks read
 * the scale after whole frames.
 */
#include "SharedSDK/Scripts/Timing/PauseTimeControl.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Timing::PauseTimeControl;

namespace {
// Sets the time scale in its own update, as game code might during a pause.
class ScaleSetter : public engine::Component {
public:
    void Update() override {
        if (scale >= 0) engine::Time::SetTimeScale(scale);
    }
    // Negative means hands off; zero or more is written in every update.
    float scale = -1;
};

class PauseTimeControlTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot([this](engine::Scene) {
            auto* object = engine::GameObject::Create("Pause");
            control = object->AddComponent<PauseTimeControl>();
            setter = object->AddComponent<ScaleSetter>();
        });
    }
    PauseTimeControl* control = nullptr;
    ScaleSetter* setter = nullptr;
};
} // namespace

TEST_F(PauseTimeControlTest, APlacedControlStartsRunningAndDisabled) {
    EXPECT_FALSE(control->IsPaused());
    EXPECT_FALSE(control->enabled());
    fx.Frame();
    // Waking with nothing remembered leaves the scale alone, and the disabled control does not
    // freeze it later.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseTimeControlTest, ScalesSetDuringAPauseAreUndoneAndTheFirstPositiveOneIsRestored) {
    struct Case {
        float before, setDuringPause, afterResume;
    };
    const Case cases[] = {
        {1.0f, 2.0f, 1.0f},  // the remembered positive scale stays
        {0.0f, 0.5f, 0.5f},  // nothing positive remembered: the first positive one seen is taken
    };
    for (const auto& c : cases) {
        // Starting from 0, the pause remembers nothing; the first frame's late update then takes
        // 0.5 and sets 0 again, and the resume restores 0.5. Starting from 1, the 2 is discarded.
        engine::Time::SetTimeScale(c.before);
        control->Pause();
        EXPECT_TRUE(control->IsPaused());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        setter->scale = c.setDuringPause;
        for (int i = 0; i < 3; ++i) {
            fx.Frame();
            EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "at the end of every paused frame";
        }
        setter->scale = -1;
        control->Resume();
        EXPECT_FALSE(control->IsPaused());
        EXPECT_EQ(engine::Time::timeScale(), c.afterResume) << "before " << c.before;
    }
}

TEST_F(PauseTimeControlTest, DestroyingAPausedControlResumes) {
    engine::Time::SetTimeScale(0.75f);
    control->Pause();
    // The second pause must not replace the remembered 0.75 with the frozen scale.
    control->Pause();
    engine::Object::Destroy(control);
    fx.Frame();
    EXPECT_EQ(engine::Time::timeScale(), 0.75f);
}
