/*
 * Exercises the small aids for people who author assets: the identifier check, the marker
 * attributes and the developer's note. A table of identifiers goes through HasGuidAsId, each with
 * its expected answer and whether an error is logged. The bulk checks are then called with
 * arguments that would fail if they did anything.
 */
#include "SharedSDK/Scripts/Attributes/IntegrityCheckAttribute.h"
#include "SharedSDK/Scripts/Attributes/SelectableImplementation.h"
#include "SharedSDK/Scripts/Utility/IntegrityChecking.h"
#include "SharedSDK/Scripts/Utility/TextNote.h"

#include "engine/GameObject.h"
#include "engine/ScriptableObject.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace SharedSDK::Scripts::Utility;
using namespace SharedSDK::Scripts::Attributes;

namespace authoringtest {
class LevelDefinition : public engine::ScriptableObject {};
struct Condition {
    virtual ~Condition() = default;
};
} // namespace authoringtest

class AuthoringAidsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(AuthoringAidsTest, GuidShapedIdsAreReportedWithTheirAsset) {
    auto* asset = engine::ScriptableObject::CreateInstance<authoringtest::LevelDefinition>();
    asset->SetName("Level 7");
    struct Case {
        const char* id;
        bool accepted;
        bool logged;
    };
    // The shape test looks only at groups and characters. "a-b-c-d-e" has five non-empty groups
    // and is refused, while "a--b-c-d-e" fails the shape at its second hyphen and "a-b-c-d-e_" at
    // the underscore, so both are accepted as ordinary identifiers.
    const Case cases[] = {
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", false, true},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301", false, true},
        {"a-b-c-d-e", false, true},              // five groups of any length
        {"level_01", true, false},
        {"red-gem", true, false},
        {"a-b-c-d", true, false},                 // four groups
        {"a-b-c-d-e-f", true, false},             // six groups
        {"a--b-c-d-e", true, false},              // an empty group
        {"-a-b-c-d", true, false},
        {"a-b-c-d-e_", true, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Without this, the error of an earlier case would still satisfy HasLine for a case that
        // logs nothing.
        fx.ClearLines();
        EXPECT_EQ(IntegrityChecking<authoringtest::LevelDefinition>::HasGuidAsId(asset, c.id), c.accepted);
        EXPECT_EQ(fx.HasLine(engine::LogType::Error,
                             "Asset definition 'Level 7' has a guid identifier still. You should set this to "
                             "something human-readable!"),
                  c.logged);
        if (c.logged) {
            auto lines = fx.Lines();
            // Stops the test here when nothing was logged, because back() on an empty vector is
            // undefined.
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().context, "Level 7");
        }
    }
    // The editor's checks do nothing here, and there are no assets to check.
    IntegrityChecking<authoringtest::LevelDefinition>::Check([](auto*) { return false; }, "never");
    IntegrityChecking<authoringtest::LevelDefinition>::CheckForDupes([](auto*) { return std::string("same"); });
    // The lambda returns a GUID-shaped identifier, so a working check over any asset would have
    // something to report.
    IntegrityChecking<authoringtest::LevelDefinition>::CheckForGuidIds([](auto*) { return std::string("a-b-c-d-e"); });
    EXPECT_TRUE(IntegrityChecking<authoringtest::LevelDefinition>::GetAssets().empty());
    // The count is zero only because the last table case logs nothing after its ClearLines; a case
    // with a logged error placed last would break this.
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 0u);
}

TEST_F(AuthoringAidsTest, MarksAndNotes) {
    SelectableImplementation mark(&typeid(authoringtest::Condition));
    EXPECT_EQ(mark.FieldType(), std::type_index(typeid(authoringtest::Condition)));
    try {
        // A try block instead of EXPECT_THROW, so that the parameter name carried by the exception
        // can be compared.
        SelectableImplementation none(nullptr);
        ADD_FAILURE();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "fieldType");
    }
    [[maybe_unused]] IntegrityCheckAttribute check;

    auto* note = engine::GameObject::Create("notes")->AddComponent<TextNote>();
    note->note = "first line\nsecond line";
    // Read back through the owning object, which shows that the component found there is the one
    // just written to.
    EXPECT_EQ(note->gameObject()->GetComponent<TextNote>()->note, "first line\nsecond line");
    EXPECT_STREQ(TextNote::kInfo, "This is a note for the developer");
}
