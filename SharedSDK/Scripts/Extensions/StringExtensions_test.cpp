/*
 * Checks the two path helpers with tables of cases, each failure naming its path. IsSubPathOf runs
 * without an engine, while GetResourcesPath gets a booted fixture because its fallback writes an
 * error line that the test looks for.
 */
#include "SharedSDK/Scripts/Extensions/StringExtensions.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace SharedSDK::Scripts::Extensions;

TEST(StringExtensionsPathTest, IsSubPathOfCases) {
    struct Case {
        const char* path;
        const char* base;
        bool expected;
    };
    const Case cases[] = {
        {"/data/app/Resources/a.json", "/data/app", true},
        {"/data/app", "/data/app/", true},                  // the folder itself
        {"/DATA/App/x", "/data/app", true},                 // case is ignored
        {"/data/application/x", "/data/app", false},        // a longer sibling name is not inside
        {"/data/app/../secret", "/data/app", false},        // ".." is resolved before comparing
        {"\\data\\app\\x", "/data/app", true},              // backslashes count as separators
        {"/data", "/data/app", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::IsSubPathOf(c.path, c.base), c.expected) << c.path;
    // A relative path is made absolute against the current directory, so it has to lie inside that
    // directory.
    auto cwd = std::filesystem::current_path().string();
    EXPECT_TRUE(StringExtensions::IsSubPathOf("relative/file", cwd));
}

TEST(StringExtensionsPathTest, GetResourcesPathFindsTheNearestResourcesFolder) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/game/Assets/Resources/Levels/Level_1.json", "Levels/Level_1"},
        {"/game/Assets/Resources/Player Loop Config.asset", "Player Loop Config"},
        {"/game/Resources/outer/Resources/inner/x.txt", "inner/x"},
    };
    // The third case has two "Resources" folders: the outward walk stops at the inner one, which
    // gives "inner/x" and not "outer/Resources/inner/x".
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::GetResourcesPath(c.path), c.expected) << c.path;
    // Has to be counted before the next call, which logs an error on purpose.
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 0u);

    // The leading slash survives because an absolute path splits into an empty first part, which
    // the walk joins on last.
    EXPECT_EQ(StringExtensions::GetResourcesPath("/game/Assets/Art/logo.png"), "/game/Assets/Art/logo");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error,
                           "didnt find Resources in '/game/Assets/Art/logo.png' - make sure this is in a resources "
                           "folder, or it won't work in a build!"));
    try {
        StringExtensions::GetResourcesPath("");
        // Reached only if nothing was thrown; an exception of an unrelated type would pass the
        // catch and fail the test as well.
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "path");
    }
}
