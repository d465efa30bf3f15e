#include "engine/ui/TextLabel.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TextLabelGeometryTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }

    // A label of 200 × 100 with its pivot in the middle, font size 20: glyphs 10 wide, lines 24 high.
    TextLabel* MakeLabel(const std::string& text, TextAlignment alignment) {
        auto* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        auto* object = GameObject::CreateUI("Label", canvas->transform());
        auto* label = object->AddComponent<TextLabel>();
        label->rectTransform()->SetSizeDelta({200, 100});
        label->SetFontSize(20);
        label->alignment = alignment;
        label->SetText(text);
        return label;
    }
};

} // namespace

TEST_F(TextLabelGeometryTest, GlyphsAreLaidOutInTheRectangleByAlignmentWithQuadsForVisibleOnesOnly) {
    auto* label = MakeLabel("<b>ab</b> c", TextAlignment::Center);
    EXPECT_TRUE(label->textInfo().characterInfo.empty()) << "nothing is built before the first rebuild";
    label->ForceMeshUpdate();
    const auto& info = label->textInfo();
    ASSERT_EQ(info.characterCount, 4);
    EXPECT_EQ(info.lineCount, 1);
    struct Glyph {
        const char* character;
        bool visible;
        float left;
        int vertexIndex;
    };
    // "ab c" is 40 wide, centred on 0; one line of 24 centred on 0, each glyph 20 high inside it.
    const Glyph glyphs[] = {{"a", true, -20, 0}, {"b", true, -10, 4}, {" ", false, 0, 8}, {"c", true, 10, 8}};
    for (int i = 0; i < 4; ++i) {
        const auto& c = info.characterInfo[i];
        EXPECT_EQ(c.character, glyphs[i].character);
        EXPECT_EQ(c.isVisible, glyphs[i].visible) << i;
        EXPECT_EQ(c.vertexIndex, glyphs[i].vertexIndex) << i;
        EXPECT_TRUE(c.bottomLeft == Vector3(glyphs[i].left, -10, 0)) << i << " " << c.bottomLeft.ToString();
        EXPECT_TRUE(c.topRight == Vector3(glyphs[i].left + 10, 10, 0)) << i << " " << c.topRight.ToString();
        EXPECT_TRUE(c.topLeft == Vector3(glyphs[i].left, 10, 0)) << i;
        EXPECT_TRUE(c.bottomRight == Vector3(glyphs[i].left + 10, -10, 0)) << i;
    }
    ASSERT_EQ(info.meshInfo.size(), 1u);
    const auto& v = info.meshInfo[0].vertices;
    ASSERT_EQ(v.size(), 12u);
    // Bottom left, top left, top right, bottom right of "c".
    EXPECT_TRUE(v[8] == Vector3(10, -10, 0));
    EXPECT_TRUE(v[9] == Vector3(10, 10, 0));
    EXPECT_TRUE(v[10] == Vector3(20, 10, 0));
    EXPECT_TRUE(v[11] == Vector3(20, -10, 0));
    EXPECT_TRUE(label->bounds() == Rect(-100, -50, 200, 100));

    auto* lines = MakeLabel("ab\nc", TextAlignment::TopLeft);
    lines->ForceMeshUpdate();
    const auto& two = lines->textInfo();
    EXPECT_EQ(two.lineCount, 2);
    ASSERT_EQ(two.characterCount, 4);
    EXPECT_FALSE(two.characterInfo[2].isVisible) << "the line break";
    EXPECT_EQ(two.characterInfo[3].lineNumber, 1);
    // From the top-left corner (-100, 50): the second line starts 24 lower, its glyph 2 below its top.
    EXPECT_TRUE(two.characterInfo[3].topLeft == Vector3(-100, 50 - 24 - 2, 0))
        << two.characterInfo[3].topLeft.ToString();
}

TEST_F(TextLabelGeometryTest, ARebuildAnnouncesItselfAndChangedVerticesReachTheMeshOnlyWhenPushed) {
    auto* label = MakeLabel("hi", TextAlignment::Center);
    std::vector<Object*> changed;
    rt::Delegate<Object*> listener([&](Object* o) { changed.push_back(o); });
    TextLabel::TextChanged += listener;

    EXPECT_TRUE(label->havePropertiesChanged());
    label->ForceMeshUpdate();
    EXPECT_FALSE(label->havePropertiesChanged());
    EXPECT_EQ(changed, std::vector<Object*>{label});
    label->SetText("hi");
    EXPECT_FALSE(label->havePropertiesChanged()) << "the same text changes nothing";
    label->SetFontSize(30);
    EXPECT_TRUE(label->havePropertiesChanged());
    label->ForceMeshUpdate();

    const Vector3 rest = label->mesh()[0].vertices[0];
    label->textInfo().meshInfo[0].vertices[0] = rest + Vector3(0, 5, 0);
    EXPECT_TRUE(label->mesh()[0].vertices[0] == rest) << "not pushed yet";
    label->UpdateVertexData();
    EXPECT_TRUE(label->mesh()[0].vertices[0] == rest + Vector3(0, 5, 0));
    EXPECT_EQ(label->vertexDataPushCount(), 1);

    TextLabel::TextChanged -= listener;
    label->SetText("");
    label->ForceMeshUpdate();
    EXPECT_EQ(label->textInfo().characterCount, 0);
    EXPECT_EQ(label->textInfo().lineCount, 0);
    EXPECT_EQ(changed.size(), 2u);
}

// Auto-size picks the largest whole font size in [min, max] whose text fits the 200 × 100 rectangle by the
// fixed metric (glyphs half a size wide, lines 1.2 sizes high), and the smallest when none fits.
TEST_F(TextLabelGeometryTest, AutoSizeFitsTheTextToTheRectangleWithinItsBounds) {
    struct Case {
        const char* text;
        float min, max, size;
    };
    const Case cases[] = {
        {"PRODUCTION", 10, 72, 40},   // width decides: 10 glyphs × 20 = 200
        {"AB", 10, 72, 72},           // fits at the largest: capped by max (height allows 83)
        {"AB", 10, 50, 50},
        {"A\nB\nC", 10, 72, 27},      // height decides: 3 lines × 1.2 × 27 = 97.2
        {"<b>STAGE</b>", 10, 100, 80}, // markup takes no room: 5 glyphs of 40
        {"A very long staging label text", 24, 72, 24}, // too long even at the smallest: the smallest
        {"", 10, 72, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* label = MakeLabel("", TextAlignment::Center);
        label->fontSizeMin = c.min;
        label->fontSizeMax = c.max;
        label->SetText(c.text);
        EXPECT_EQ(label->fontSize(), 20) << "off: the size stays";
        label->SetAutoSizing(true);
        EXPECT_EQ(label->fontSize(), c.size);
    }
    // On, it follows the text and the rectangle.
    auto* label = MakeLabel("", TextAlignment::Center);
    label->fontSizeMin = 10;
    label->SetAutoSizing(true);
    label->SetText("ABCDEFGHIJ");
    EXPECT_EQ(label->fontSize(), 40);
    label->SetText("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(label->fontSize(), 20);
    label->rectTransform()->SetSizeDelta({400, 100});
    label->ForceMeshUpdate();
    EXPECT_EQ(label->fontSize(), 40);
    EXPECT_EQ(label->textInfo().characterInfo.back().topRight.x, 200) << "the rebuilt glyphs use the fitted size";
    label->SetAutoSizing(false);
    label->SetText("AB");
    EXPECT_EQ(label->fontSize(), 40);
}
