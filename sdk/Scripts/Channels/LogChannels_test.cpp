/*
 * Checks on the warning channel that Log reaches the console with the warning type and that a
 * subscribed listener hears nothing.
 */
#include "sdk/Scripts/Channels/LogChannels.h"

#include "engine/ScriptableObject.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Event.h"

#include <gtest/gtest.h>

#include <string>

using engine::LogType;

namespace {

class LogChannelsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(LogChannelsTest, LogChannelsWriteToTheConsoleWithoutListeners) {
    auto* channel = engine::ScriptableObject::CreateInstance<VantorSDK::Scripts::Channels::LogChannelWarning>();
    int heard = 0;
    // Subscribed before the text is logged, so a Raise that notified listeners would lift the
    // count above zero.
    channel->Subscribe(rt::Delegate<std::string>([&](std::string) { ++heard; }), 0);
    channel->Log("careful");
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "careful"));
    EXPECT_EQ(heard, 0);
}

} // namespace
