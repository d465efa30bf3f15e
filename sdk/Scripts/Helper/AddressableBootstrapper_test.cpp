/*
 * Runs the bootstrap against the addressables package's testing controls, which set group sizes,
 * inject failures and record calls. A table of cases compares the exact log lines and package
 * calls for the cached, downloading and failing paths, and checks that no operation is left
 * unreleased. A second test runs the bootstrap twice to show that a downloaded group is found
 * again after a restart.
 */
#include "sdk/Scripts/Helper/AddressableBootstrapper.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/Registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using VantorSDK::Scripts::Helper::AddressableBootstrapper;
using platform::addressables::Addressables;
using Kind = Addressables::OperationKind;

namespace {

class AddressableBootstrapperTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        Addressables::ResetForTesting();
        // Each test starts the bootstrap itself.
        fx.options().registration = [](engine::Startup& startup) {
            VantorSDK::Register(startup);
            // Removal has to follow Register, which adds the hook; otherwise the bootstrap would
            // also run at boot and add its own lines and calls.
            startup.Remove("AddressableBootstrapper.Initialize");
        };
        fx.Boot();
    }
    void TearDown() override {
        Addressables::ResetForTesting();
        // The override is static and would otherwise carry over into later tests.
        AddressableBootstrapper::IsStagingBuild = nullptr;
    }
    // The bootstrap's own lines, in order (errors with their prefix).
    std::vector<std::string> Lines() const {
        // Fragments that identify the bootstrap's lines; log lines containing none of them are
        // ignored.
        static const char* const texts[] = {"Initializing addressables", "addressables initialized", "failed to",
                                            "details: ", "download size for", "must download", "boot assets cached",
                                            "downloaded boot"};
        std::vector<std::string> lines;
        for (const auto& line : fx.Lines()) {
            for (const char* text : texts) {
                auto at = line.message.find(text);
                if (at == std::string::npos) continue;
                // Drops whatever precedes the fragment and everything from a closing colour tag
                // on. Without a tag, find gives npos and substr keeps the whole rest.
                std::string message = line.message.substr(at);
                message = message.substr(0, message.find("</color>"));
                lines.push_back((line.type == engine::LogType::Error ? "E " : "") + message);
                // A line is taken once, even if it contains several of the fragments.
                break;
            }
        }
        return lines;
    }
};

TEST_F(AddressableBootstrapperTest, TheBootGroupIsFetchedWhenItIsNotOnTheDevice) {
    // The size is what the group is registered with, arrange optionally injects a failure, and
    // lines and calls are the complete expected sequences.
    struct Case {
        const char* name;
        std::int64_t size;
        bool staging;
        std::function<void()> arrange;
        std::vector<std::string> lines;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> all = {"InitializeAsync", "GetDownloadSizeAsync boot", "DownloadDependenciesAsync boot"};
    // The staging flag only adds lines, never calls. A failed size query still leads to all three
    // calls, while a failed initialisation stops after the first.
    const std::vector<Case> cases = {
        {"cached", 0, false, {},
         {"Initializing addressables", "addressables initialized", "boot assets cached, skipping download"},
         {"InitializeAsync", "GetDownloadSizeAsync boot"}},
        {"to download, staging", 1048576, true, {},
         {"Initializing addressables", "addressables initialized", "download size for boot: 1048576 bytes",
          "must download 1048576 bytes for boot", "downloaded boot addressables"},
         all},
        {"to download", 1048576, false, {},
         {"Initializing addressables", "addressables initialized", "must download 1048576 bytes for boot"}, all},
        {"size query fails", 1048576, true, [] { Addressables::SetFailureForTesting(Kind::GetDownloadSize, "catalogue offline"); },
         {"Initializing addressables", "addressables initialized", "E failed to get download size for boot",
          "E details: catalogue offline", "downloaded boot addressables"},
         all},
        {"initialisation fails", 1048576, true, [] { Addressables::SetFailureForTesting(Kind::Initialize, "no catalogue"); },
         {"Initializing addressables", "E failed to initialize addressables", "E details: no catalogue"},
         {"InitializeAsync"}},
        {"download fails", 1048576, true, [] { Addressables::SetFailureForTesting(Kind::Download, "disk full"); },
         {"Initializing addressables", "addressables initialized", "download size for boot: 1048576 bytes",
          "must download 1048576 bytes for boot", "E failed to download boot addressables", "E details: disk full"},
         all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the failure injected by the previous case and the recorded calls, so it has to
        // come before this case's own arrangement.
        Addressables::ResetForTesting();
        // Deletes what an earlier case downloaded; otherwise the group would count as cached and
        // the next downloading case would report size 0.
        std::filesystem::remove_all(fx.DataPath() / "addressables");
        fx.Restart();
        fx.ClearLines();
        Addressables::RegisterGroup("boot", c.size);
        AddressableBootstrapper::IsStagingBuild = [staging = c.staging] { return staging; };
        // An empty function tests false, so cases without a failure skip this.
        if (c.arrange) c.arrange();

        auto run = AddressableBootstrapper::Initialize();
        EXPECT_TRUE(Lines().empty()); // it yields before its first step
        ASSERT_TRUE(fx.RunUntil([&] { return run.IsCompleted(); }, 20));
        // Holds for the failing cases too, since failures are logged and not thrown to the caller.
        EXPECT_TRUE(run.IsCompletedSuccessfully());
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Addressables::CallsForTesting(), c.calls);
        // Every operation went back as soon as it was read.
        EXPECT_EQ(Addressables::LiveOperationCountForTesting(), 0);
    }
}

// The staging override is not set here, so the test looks for the one line it needs and does not
// compare the full list.
TEST_F(AddressableBootstrapperTest, TheSecondRunFindsTheGroupCached) {
    Addressables::RegisterGroup("boot", 4096);
    auto first = AddressableBootstrapper::Initialize();
    ASSERT_TRUE(fx.RunUntil([&] { return first.IsCompleted(); }, 20));
    EXPECT_TRUE(Addressables::IsGroupPresent("boot"));

    // Unlike in the table test, the data folder is kept across the restart, so the second run
    // should see a download size of 0.
    fx.Restart();
    fx.ClearLines();
    auto second = AddressableBootstrapper::Initialize();
    ASSERT_TRUE(fx.RunUntil([&] { return second.IsCompleted(); }, 20));
    auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "boot assets cached, skipping download"), lines.end());
}

} // namespace
