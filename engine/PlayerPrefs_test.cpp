/*
 * Runs the preferences against real files in the fixture's data folder. Values are set through the
 * facade, then read again after Restart, so that they must have passed through the file. Two small
 * helpers look at the folder directly, to check what is on disk as well as what the facade
 * returns. Where a test needs a damaged file or no folder, it arranges that before Boot.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Engine.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace engine;
using engine::testing::EngineFixture;
namespace fs = std::filesystem;

namespace {

// Gives an empty string when the file cannot be opened.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns bare names, sorted because directory iteration has no fixed order, so the result can be
// compared with a literal list.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(EnginePlayerPrefsTest, TypedValuesSurviveARestartOnTheSameDataFolder) {
    EngineFixture fx;
    fx.Boot();
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("volume", 0.25f);
    // NaN has no JSON number form, so this covers the string form in the file. It is checked with
    // isnan below because NaN is unequal to itself.
    PlayerPrefs::SetFloat("odd", NAN);
    PlayerPrefs::SetString("name", "Zoë \"quoted\"");
    PlayerPrefs::SetString("gone", "x");
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Save();
    EXPECT_EQ(FilesIn(fx.DataPath()), std::vector<fs::path>{"PlayerPrefs.json"}); // no temporary file left

    // Set after the last Save, so finding it after the restart shows that shutting down writes
    // pending changes.
    PlayerPrefs::SetInt("written at quit", 1);
    fx.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("odd")));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë \"quoted\"");
    EXPECT_EQ(PlayerPrefs::GetInt("written at quit"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

    // A key holds one type; reading it as another gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("level", 2.5f), 2.5f);
    // Setting a key replaces its type along with its value: "level" was an int and is now a
    // string, so GetInt falls back to the default.
    PlayerPrefs::SetString("level", "twelve");
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);

    PlayerPrefs::DeleteAll();
    // The emptied store has to be written as well, or the old keys would come back with the
    // restart.
    PlayerPrefs::Save();
    fx.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
}

// Another program saving into the same folder at the same moment writes a temporary file of its own
// (the fixed name of earlier builds among them): a save leaves it alone and still puts a whole file in place.
TEST(EnginePlayerPrefsTest, ASaveLeavesAnotherProgramsTemporaryFileAlone) {
    EngineFixture fx;
    fx.Boot();
    const std::string others[] = {"PlayerPrefs.json.tmp", "PlayerPrefs.json.tmp-Ab12Cd"};
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the save.
    for (const auto& name : others) std::ofstream(fx.DataPath() / name) << "{\"half\": ";
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::Save();
    for (const auto& name : others) EXPECT_EQ(ReadText(fx.DataPath() / name), "{\"half\": ");
    // The exact list also shows that the save left no temporary file of its own behind.
    EXPECT_EQ(FilesIn(fx.DataPath()),
              (std::vector<fs::path>{"PlayerPrefs.json", "PlayerPrefs.json.tmp", "PlayerPrefs.json.tmp-Ab12Cd"}));
    fx.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
}

TEST(EnginePlayerPrefsTest, ADamagedFileIsReportedAndSetAsideNeverLost) {
    struct Case {
        const char* name;
        const char* content;
        // True where the document parses as an object and just one entry is bad; false where the
        // document is rejected as a whole.
        bool keepsGood;
    };
    // Holds a good entry ahead of the deep nesting, yet that entry is lost too, because a failed
    // parse yields no entries. The string must outlive the loop, since its case keeps only a
    // pointer to the text.
    const std::string deep = R"({"good": {"type": "int", "value": 5}, "deep": )" + std::string(100000, '[') + "}";
    for (Case c : {Case{"not JSON", "{\"level\": {\"type\": \"int\", \"val", false},
                   Case{"not an object", "[1, 2]", false},
                   Case{"one bad entry", R"({"good": {"type": "int", "value": 5}, "bad": {"type": "int", "value": "x"}})",
                        true},
                   Case{"an int beyond 32 bits", R"({"good": {"type": "int", "value": 5}, "bad": {"type": "int", "value": 4294967301}})",
                        true},
                   Case{"nested too deep", deep.c_str(), false}}) {
        SCOPED_TRACE(c.name);
        EngineFixture fx;
        { std::ofstream(fx.DataPath() / "PlayerPrefs.json") << c.content; }
        // Comes after the file is planted; the first read below is what loads it and sets it
        // aside.
        fx.Boot();
        EXPECT_EQ(PlayerPrefs::GetInt("good", -1), c.keepsGood ? 5 : -1);
        EXPECT_TRUE(fx.HasLine(LogType::Error, "is damaged"));
        // Each case has its own fixture, so the first free number is 1.
        auto aside = fx.DataPath() / "PlayerPrefs.json.damaged-1";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadText(aside), c.content);

        // The next save writes a clean file with what could be read.
        PlayerPrefs::SetInt("after", 1);
        PlayerPrefs::Save();
        // Drops the damage report, so the count at the end covers only the restart, where the
        // rewritten file must load without an error.
        fx.ClearLines();
        fx.Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("good", -1), c.keepsGood ? 5 : -1);
        EXPECT_EQ(fx.CountLines(LogType::Error), 0u);
    }
}

TEST(EnginePlayerPrefsTest, WithoutADataFolderValuesStayInMemory) {
    EngineFixture fx;
    // Has to be cleared before Boot. The fixture's own folder still exists, which lets the last
    // check show that nothing was written there.
    fx.options().persistentDataPath.clear();
    fx.Boot();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_TRUE(FilesIn(fx.DataPath()).empty());
}

} // namespace
