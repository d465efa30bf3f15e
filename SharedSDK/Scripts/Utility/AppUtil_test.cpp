/*
 * Runs the error exit under two booted engine fixtures, one with default options and one marked as
 * the editor, and compares the logged lines and the quit state.
 */
#include "SharedSDK/Scripts/Utility/AppUtil.h"

#include "engine/Application.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Utility::AppUtil;
using engine::LogType;

TEST(AppUtilTest, ExitingForAnErrorQuitsOutsideTheEditorOnly) {
    {
        engine::testing::EngineFixture fx;
        fx.Boot();
        EXPECT_FALSE(AppUtil::IsExitingPlayMode());
        AppUtil::ThrowIfNotPlayingOrPlayEnded();
        AppUtil::ExitGameDueToError();
        EXPECT_TRUE(fx.HasLine(LogType::Error, "Exiting application due to error"));
        EXPECT_TRUE(fx.engine().HasQuit());
    }
    // The block above has already destroyed the first fixture, so the two engines never exist at
    // once.
    engine::testing::EngineFixture editor;
    editor.options().isEditor = true;
    editor.Boot();
    AppUtil::ExitGameDueToError();
    EXPECT_FALSE(editor.engine().HasQuit());
    EXPECT_EQ(editor.CountLines(LogType::Error), 0u);
    AppUtil::ThrowIfNotPlayingOrPlayEnded();
}
