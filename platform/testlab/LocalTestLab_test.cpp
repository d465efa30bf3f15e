/*
 * Exercises the host harness against a real file and a booted engine. The first test writes
 * through both address forms and reads the bytes back; the second drives the two ways a run ends,
 * with a counter in place of the real abort.
 */
#include "platform/testlab/LocalTestLab.h"
#include "platform/testlab/TestLab.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using platform::testlab::LocalTestLab;
using platform::testlab::TestLab;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LocalTestLabTest, AResultsFileStartsEmptyAndTakesEveryByteOfEachWrite) {
    engine::testing::EngineFixture fx;
    const auto path = fx.DataPath() / "results.txt";
    std::ofstream(path) << "left by an earlier run\n";
    LocalTestLab lab;
    // Both forms name the same file, so the second round opens it over what the first one wrote.
    for (const std::string& address : {path.string(), "file://" + path.string()}) {
        SCOPED_TRACE(address);
        auto results = lab.OpenResults(address);
        ASSERT_TRUE(results);
        EXPECT_TRUE(results->Write("Success -- Reached Dashboard\n"));
        EXPECT_TRUE(results->Write("r\xC3\xA9sum\xC3\xA9 \xE2\x9C\x93")); // UTF-8 text, no line break added
        // Destroying the results closes the descriptor before the file is read back.
        results.reset();
        EXPECT_EQ(ReadFile(path), "Success -- Reached Dashboard\nr\xC3\xA9sum\xC3\xA9 \xE2\x9C\x93");
    }
    // Opening creates a missing file but not its missing folder, so this fails.
    EXPECT_THROW(lab.OpenResults((fx.DataPath() / "no such folder" / "results.txt").string()), rt::Exception);
    EXPECT_THROW(lab.OpenResults("file://"), rt::ArgumentException);
}

TEST(LocalTestLabTest, FinishingEndsTheMainLoopWithZeroAndAFailedRunGoesThroughTheProcessControl) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto lab = TestLab::Local();
    EXPECT_EQ(lab->CurrentLaunchIntent().action, platform::testlab::kMainAction);
    int aborts = 0;
    lab->SetProcessControl([&] { ++aborts; });
    // Called through Current but counted by the control set on Local: with nothing installed, both
    // reach one harness.
    TestLab::Current()->AbortProcess();
    EXPECT_EQ(aborts, 1);
    EXPECT_FALSE(fx.engine().HasQuit());
    TestLab::Current()->FinishActivity();
    fx.Frame();
    EXPECT_TRUE(fx.engine().HasQuit());
    EXPECT_EQ(fx.engine().ExitCode(), 0);
    // The control holds a reference to the local counter, so it is removed before that goes out of
    // scope.
    lab->SetProcessControl(nullptr);
}

} // namespace
