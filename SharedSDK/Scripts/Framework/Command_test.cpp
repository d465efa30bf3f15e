/*
 * Checks the plain and the disposable command: refused null actions, repeated runs, disposal that
 * happens once, and how failures travel. The actions count their runs or append to a log, so a
 * test can compare what ran and in which order.
 */
#include "SharedSDK/Scripts/Framework/Command.h"
#include "SharedSDK/Scripts/Framework/DisposableCommand.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SharedSDK::Scripts::Framework;

TEST(CommandTest, ArgumentChecksNameTheMissingAction) {
    // Runs the given construction and returns the parameter name carried by its
    // ArgumentNullException, or a text that matches no expected name.
    auto paramOf = [](auto make) -> std::string {
        try {
            make();
        } catch (const rt::ArgumentNullException& e) {
            return e.ParamName();
        }
        return "no failure";
    };
    auto noop = [] {};
    EXPECT_EQ(paramOf([] { Command c(nullptr); }), "onExecute");
    EXPECT_EQ(paramOf([&] { DisposableCommand c(nullptr, noop, false); }), "onExecute");
    EXPECT_EQ(paramOf([&] { DisposableCommand c(noop, nullptr, false); }), "onDispose");
    // The two-argument form takes no execute action, so the dispose action is the only one that
    // can be missing.
    EXPECT_EQ(paramOf([] { DisposableCommand c(nullptr, true); }), "onDispose");
}

TEST(CommandTest, CommandRunsItsActionAndPassesFailuresOn) {
    int runs = 0;
    Command command([&] { ++runs; });
    command.Execute();
    // A plain command is not used up by running, so the second call counts as well.
    command.Execute();
    EXPECT_EQ(runs, 2);
    Command failing([] { throw rt::FormatException("bad"); });
    EXPECT_THROW(failing.Execute(), rt::FormatException);
}

TEST(DisposableCommandTest, DisposeOnceAndRefuseExecuteAfterwards) {
    std::vector<std::string> log;
    DisposableCommand command([&] { log.push_back("execute"); }, [&] { log.push_back("dispose"); }, false);
    command.Execute();
    command.Dispose();
    // The second call must leave no entry in the log.
    command.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"execute", "dispose"}));
    try {
        command.Execute();
        FAIL() << "executed after dispose";
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "command was already disposed");
    }
}

TEST(DisposableCommandTest, DisposeOnExecute) {
    std::vector<std::string> log;
    // Made without an execute action, so Execute goes straight on to the dispose action.
    DisposableCommand onlyDispose([&] { log.push_back("dispose"); }, true);
    onlyDispose.Execute();
    EXPECT_EQ(log, std::vector<std::string>{"dispose"});
    EXPECT_TRUE(onlyDispose.IsDisposed());
    EXPECT_THROW(onlyDispose.Execute(), rt::InvalidOperationException);

    // A failing execute action still disposes, and its failure comes after.
    log.clear();
    DisposableCommand failing([] { throw rt::FormatException("execute failed"); }, [&] { log.push_back("dispose"); },
                              true);
    // The caller still gets the execute failure, although the dispose action has run by then, as
    // the log shows.
    EXPECT_THROW(failing.Execute(), rt::FormatException);
    EXPECT_EQ(log, std::vector<std::string>{"dispose"});

    // A failing dispose action leaves the command live.
    int attempts = 0;
    // Throws at the first attempt only, so the second Dispose proves that the action is tried
    // again after a failure.
    DisposableCommand stubborn([&] {
        if (++attempts == 1) throw rt::IOException("busy");
    }, false);
    EXPECT_THROW(stubborn.Dispose(), rt::IOException);
    EXPECT_FALSE(stubborn.IsDisposed());
    stubborn.Dispose();
    EXPECT_TRUE(stubborn.IsDisposed());
}
