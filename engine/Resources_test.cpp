/*
 * Exercises resource loading end to end on an engine booted anew for each test, with real files
 * written below the fixture's resources folder. Small asset classes record what the loader did to
 * them, so the tests can check path rejection, caching, type selection, unloading, asynchronous
 * completion, template lookup and the moment of enabling. Expected failures are checked as an
 * exception, a null result or a logged line, depending on the stage at which they occur.
 */
#include "engine/Resources.h"

#include "engine/Engine.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using engine::testing::EngineFixture;
namespace fs = std::filesystem;

namespace game {
// Reads its field with at(), so JSON without "moves" makes Deserialize throw.
class LevelAsset : public ScriptableObject {
public:
    int moves = 0;
    void Deserialize(const nlohmann::json& data) override { moves = data.at("moves").get<int>(); }
};
// Exists to be asked for where the file names a different class.
class OtherAsset : public ScriptableObject {};
// Records when the engine enables it, and what its fields held by then.
class EnabledAsset : public ScriptableObject {
public:
    // Tells an asset that never went through Deserialize (-1) from one whose JSON left the field
    // out (0).
    int moves = -1;
    // One entry per OnEnable call, so its length shows how often the asset was enabled and its
    // values show what had been read by then.
    std::vector<int> enabledWith;
    bool failOnEnable = false;
    void Deserialize(const nlohmann::json& data) override {
        moves = data.value("moves", 0);
        failOnEnable = data.value("fail", false);
    }
    void OnEnable() override {
        enabledWith.push_back(moves);
        if (failOnEnable) throw rt::InvalidOperationException("enable broke");
    }
};
} // namespace game
// Gives the class the dotted name that "$type" uses below; it differs from the C++ name on
// purpose.
RT_TYPE_NAME(game::LevelAsset, "Game.Levels.LevelAsset")

namespace {

class EngineResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { fx.Boot(); }
    EngineFixture fx;
};

TEST_F(EngineResourcesTest, PathsCannotLeaveTheResourcesFolder) {
    // A file outside the root that an escaping path would reach.
    { std::ofstream(fx.ResourcesPath().parent_path() / "secret.json") << R"({"moves": 1})"; }
    // "link/secret" has a perfectly plain shape, so only resolving the link shows that it leads
    // outside.
    fs::create_symlink(fx.ResourcesPath().parent_path(), fx.ResourcesPath() / "link");
    for (const char* path : {"", "/etc/passwd", "../secret", "Levels/../../secret", "./Levels/Level_1", "Levels//Level_1",
                             "Levels\\Level_1", "C:secret", "Levels/Level_1/", "a\nb", "link/secret"}) {
        SCOPED_TRACE(path);
        try {
            Resources::Load<game::LevelAsset>(path);
            // Reached only when the load did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const rt::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "path");
            EXPECT_NE(std::string(e.what()).find("is not allowed"), std::string::npos);
        }
    }
    // No frame is run: the exception has to come from the call itself.
    EXPECT_THROW(Resources::LoadAsync<TextAsset>("../secret"), rt::ArgumentException);
}

TEST_F(EngineResourcesTest, JsonAssetsLoadByTypeOnceAndAgainAfterUnloading) {
    fx.WriteResource("Levels/Level_1.json", R"({"$type": "Game.Levels.LevelAsset", "moves": 25})");
    fx.WriteResource("Levels/Plain.json", R"({"moves": 3})");
    fx.WriteResource("Levels/Broken.json", R"({"moves": )");
    // Very deep nesting has to end as an ordinary parse error with a log line, not by exhausting
    // the stack.
    fx.WriteResource("Levels/Deep.json", R"({"moves": 1, "x": )" + std::string(100000, '[') + "}");

    auto* level = Resources::Load<game::LevelAsset>("Levels/Level_1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->moves, 25);
    EXPECT_EQ(level->name(), "Level_1");
    // The same pointer shows that the second load came from the cache.
    EXPECT_EQ(Resources::Load<game::LevelAsset>("Levels/Level_1"), level);
    // The cache returns the LevelAsset whatever class is asked for, and the cast in Load turns it
    // into null.
    EXPECT_EQ(Resources::Load<game::OtherAsset>("Levels/Level_1"), nullptr); // another class
    EXPECT_EQ(Resources::Load<game::LevelAsset>("Levels/Plain")->moves, 3); // the class asked for
    EXPECT_EQ(Resources::Load<game::LevelAsset>("Levels/Missing"), nullptr);
    EXPECT_EQ(Resources::Load<game::LevelAsset>("Levels/Broken"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "is not valid JSON"));
    EXPECT_EQ(Resources::Load<game::LevelAsset>("Levels/Deep"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "'Levels/Deep' is not valid JSON"));

    // Made before unloading, because the raw pointer dangles afterwards while the Ref reads as
    // absent.
    Ref<game::LevelAsset> ref(level);
    Resources::UnloadAsset(level);
    EXPECT_FALSE(ref);
    // Checked by content and not by address, since a new object may reuse the freed memory.
    auto* again = Resources::Load<game::LevelAsset>("Levels/Level_1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->moves, 25);
}

TEST_F(EngineResourcesTest, TextAssetsRegisteredAssetsAndAsynchronousLoads) {
    fx.WriteResource("Texts/Terms.txt", "Be nice.");
    // No .json file exists here, so the lookup moves on to .txt.
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Terms")->text(), "Be nice.");

    // No file backs this path; the factory alone supplies the asset. Spaces in a path are allowed.
    Resources::RegisterAsset("Player Loop Config", [] {
        auto asset = std::make_unique<game::LevelAsset>();
        asset->moves = 99;
        return asset;
    });
    EXPECT_EQ(Resources::Load<game::LevelAsset>("Player Loop Config")->moves, 99);

    // The asset is already cached from above, yet the request still completes only in the next
    // frame.
    auto request = Resources::LoadAsync<TextAsset>("Texts/Terms");
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    fx.Frame();
    EXPECT_TRUE(request->isDone());
    ASSERT_NE(request->asset(), nullptr);
    EXPECT_EQ(dynamic_cast<TextAsset*>(request->asset())->text(), "Be nice.");
}

} // namespace

TEST_F(EngineResourcesTest, TemplatesAreFoundByResourcePathAndByFolder) {
    // The inner function keeps the bare name pointer, which works because the names passed in are
    // string literals.
    auto build = [](const char* name) {
        return [name](Transform* parent) { return GameObject::Create(name, parent); };
    };
    for (const char* path : {"Prefabs/Alert", "Prefabs/Effects/Firework", "Blocks/Item", "PrefabsOther/Thing"})
        Prefab::Register(path, build(path));
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Alert").name(), "Prefabs/Alert");
    EXPECT_FALSE(Resources::LoadTemplate("Prefabs/Missing"));
    EXPECT_THROW(Resources::LoadTemplate("../Prefabs/Alert"), rt::ArgumentException);
    std::vector<std::string> names;
    for (const auto& p : Resources::LoadAllTemplates("Prefabs")) names.push_back(p.name());
    // The subfolder's template is included, while "PrefabsOther/Thing" is not, although it starts
    // with the same letters.
    EXPECT_EQ(names, (std::vector<std::string>{"Prefabs/Alert", "Prefabs/Effects/Firework"}));
    auto* alert = Object::Instantiate(Resources::LoadTemplate("Prefabs/Alert"));
    ASSERT_NE(alert, nullptr);
    // The instance remembers the path of the template it was made from.
    EXPECT_EQ(alert->templateName(), "Prefabs/Alert");
}

namespace {
TEST_F(EngineResourcesTest, AssetsAreEnabledOnceTheyExist) {
    fx.WriteResource("Enabled.json", R"({"moves": 4})");
    fx.WriteResource("Failing.json", R"({"moves": 5, "fail": true})");

    // A loaded asset is enabled once, after its fields were read; a cached load does not enable again.
    auto* loaded = Resources::Load<game::EnabledAsset>("Enabled");
    ASSERT_NE(loaded, nullptr);
    // A single entry of 4 proves two things: OnEnable ran once, and it ran after Deserialize.
    EXPECT_EQ(loaded->enabledWith, std::vector<int>{4});
    EXPECT_EQ(Resources::Load<game::EnabledAsset>("Enabled"), loaded);
    EXPECT_EQ(loaded->enabledWith.size(), 1u);

    // A failing enable is logged and the asset stays loaded.
    auto* failing = Resources::Load<game::EnabledAsset>("Failing");
    // The asset was cached before OnEnable threw, so the load still returns it.
    ASSERT_NE(failing, nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "enable broke"));

    // An asset made in code is enabled when it is made.
    auto* made = ScriptableObject::CreateInstance<game::EnabledAsset>();
    // No JSON is involved, so the field still has its initial -1 when OnEnable runs.
    EXPECT_EQ(made->enabledWith, std::vector<int>{-1});
}
} // namespace
