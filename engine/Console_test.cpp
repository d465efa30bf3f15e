#include "engine/Console.h"
#include "engine/LogMessages.h"

#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Task.h"

namespace {

using engine::Console;
using engine::LogType;

// What one line writes to the device output (stderr), the console echoing there.
std::string DeviceOutputOf(const std::string& line) {
    const bool echo = Console::StderrEnabled();
    Console::SetStderrEnabled(true);
    testing::internal::CaptureStderr();
    Console::Log(line);
    std::string written = testing::internal::GetCapturedStderr();
    Console::SetStderrEnabled(echo);
    return written;
}

class ConsoleLoggerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

} // namespace

TEST_F(ConsoleLoggerTest, TheSwitchSilencesOnlyTheDeviceOutputAndEveryRunStartsWithItOn) {
    EXPECT_TRUE(Console::LogEnabled());
    EXPECT_EQ(DeviceOutputOf("while on"), "while on\n");

    Console::SetLogEnabled(false);
    EXPECT_EQ(DeviceOutputOf("while off"), "");
    // The capture that tests read still gets the line.
    EXPECT_TRUE(fx.HasLine(LogType::Log, "while off"));

    // A new run switches the logger back on.
    fx.Shutdown();
    fx.Boot();
    EXPECT_TRUE(Console::LogEnabled());
    EXPECT_EQ(DeviceOutputOf("next run"), "next run\n");
}

TEST_F(ConsoleLoggerTest, TheDeviceOutputOffATerminalStripsTheMarkupWhileTheCaptureKeepsIt) {
    const std::string line = "prompt under <color=#0787FF>a@b.c</color>.";
    EXPECT_EQ(DeviceOutputOf(line), "prompt under a@b.c.\n");
    EXPECT_TRUE(fx.HasLine(LogType::Log, line));
}

TEST(ConsoleMarkupTest, ColourTagsBecomeTerminalColoursOrGo) {
    struct Case {
        const char* text;
        const char* terminal;
        const char* plain;
    };
    const Case cases[] = {
        {"no markup", "no markup", "no markup"},
        {"<color=#FF0000>red</color> rest", "\x1b[38;2;255;0;0mred\x1b[39m rest", "red rest"},
        {"<color=#0787FF>x</color>", "\x1b[38;2;7;135;255mx\x1b[39m", "x"},
        {"<color=#FFFFFF80>half</color>", "\x1b[38;2;255;255;255mhalf\x1b[39m", "half"},
        {"<color=yellow>named</color>", "\x1b[38;2;255;255;0mnamed\x1b[39m", "named"},
        {"<color=\"blue\">quoted</color>", "\x1b[38;2;0;0;255mquoted\x1b[39m", "quoted"},
        // A nested tag gives the outer colour back when it closes.
        {"<color=red>a<color=blue>b</color>c</color>",
         "\x1b[38;2;255;0;0ma\x1b[38;2;0;0;255mb\x1b[38;2;255;0;0mc\x1b[39m", "abc"},
        // An unclosed tag still ends in the default colour on a terminal.
        {"<color=red>open", "\x1b[38;2;255;0;0mopen\x1b[39m", "open"},
        // What is not a known colour tag stays as written.
        {"<color=nocolour>x</color>", "<color=nocolour>x</color>", "<color=nocolour>x</color>"},
        {"<color=#12>x", "<color=#12>x", "<color=#12>x"},
        {"<color=red", "<color=red", "<color=red"},
        {"a </color> b", "a </color> b", "a </color> b"},
        {"<b>bold</b>", "<b>bold</b>", "<b>bold</b>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Console::RenderMarkup(c.text, true), c.terminal) << c.text;
        EXPECT_EQ(Console::RenderMarkup(c.text, false), c.plain) << c.text;
    }
}

// The log-message event hears a main-thread line at once, outside the console's lock (its handler logs
// itself), and a worker's line at the next frame, on the main thread.
TEST_F(ConsoleLoggerTest, TheLogMessageEventHearsEveryLineOnTheMainThread) {
    std::vector<std::string> heard;
    bool offMain = false;
    auto handler = rt::Delegate<const std::string&, LogType>(
        [&](const std::string& message, LogType type) {
            if (!rt::IsMainThread()) offMain = true;
            heard.push_back(std::string(engine::ToString(type)) + ": " + message);
            if (message == "from the main thread") Console::Log("said by the handler");
        },
        "test");
    engine::LogMessages::Received() += handler;
    Console::LogError("from the main thread");
    EXPECT_EQ(heard, (std::vector<std::string>{"Error: from the main thread", "Log: said by the handler"}));
    heard.clear();
    auto worker = rt::Run([] { Console::LogWarning("from a worker"); });
    fx.RunUntil([&] { return worker.IsCompleted(); });
    fx.Frame();
    EXPECT_EQ(heard, std::vector<std::string>{"Warning: from a worker"});
    EXPECT_FALSE(offMain);
    engine::LogMessages::Received() -= handler;
    Console::Log("unheard");
    EXPECT_EQ(heard.size(), 1u);
}
