/*
 * Checks the number text, the drawing and loading of facts, the transition flag and the
 * trivia-mode switch. The number cases call a static method and need no engine; the others boot
 * one through the fixture. Components are put together on inactive objects and then switched on,
 * because their work happens in OnEnable and needs the fields to be set.
 */
#include "sdk/Scripts/Trivia/LoadingScreenTrivia.h"
#include "sdk/Scripts/Trivia/TriviaFactsSO.h"
#include "sdk/Scripts/Trivia/TriviaManager.h"

#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts::Trivia;
using engine::LogType;

namespace {
class TriviaTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // A trivia display with its two texts, switched on once its fields are set.
    LoadingScreenTrivia* Display(TriviaFactsSO* facts) {
        auto* go = engine::GameObject::Create("Trivia");
        // Off while the fields are filled in; otherwise OnEnable could run with no labels or facts
        // and the texts would stay unset.
        go->SetActive(false);
        auto* trivia = go->AddComponent<LoadingScreenTrivia>();
        trivia->_triviaText = engine::GameObject::CreateUI("Text", go->transform())->AddComponent<engine::TextLabel>();
        trivia->_triviaFactNumberText =
            engine::GameObject::CreateUI("Number", go->transform())->AddComponent<engine::TextLabel>();
        trivia->_animator = go->AddComponent<engine::Animator>();
        trivia->_facts = facts;
        go->SetActive(true);
        return trivia;
    }
};
} // namespace

TEST(TriviaFactNumberTest, TheDigitsMakeANumberWithoutLeadingZeros) {
    struct Case {
        std::vector<int> digits;
        const char* text;
    };
    // Covers zeros in front, between and behind other digits, and the two inputs that leave no
    // digits at all: only zeros, and an empty list.
    const Case cases[] = {
        {{0, 0, 4, 2}, "#42"}, {{0, 0, 0, 0}, "#"}, {{1, 0, 0, 0}, "#1000"},
        {{9, 9, 9, 9}, "#9999"}, {{0, 1, 0, 1}, "#101"}, {{}, "#"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadingScreenTrivia::FactNumberText(c.digits), c.text) << c.text;
}

TEST_F(TriviaTest, AnAssetWithoutFactsShowsAnEmptyTextAndStillANumber) {
    auto* trivia = Display(engine::ScriptableObject::CreateInstance<TriviaFactsSO>());
    EXPECT_EQ(trivia->_triviaText->text(), "");
    const std::string number = trivia->_triviaFactNumberText->text();
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(number[0], '#');
    // The display draws four digits by default, so the longest text is "#" and four characters;
    // leading zeros can make it shorter.
    EXPECT_LE(number.size(), 5u); // at most four digits
}

TEST_F(TriviaTest, EveryFactIsDrawnAndEachEnableShowsOne) {
    fx.WriteResource("Trivia Facts.json", R"({"$type": "VantorSDK.Scripts.Trivia.TriviaFactsSO",
        "_triviaFacts": [{"TriviaText": "one"}, {"TriviaText": "two"}, {"TriviaText": "three"}]})");
    auto* facts = engine::Resources::Load<TriviaFactsSO>("Trivia Facts");
    ASSERT_TRUE(facts);
    ASSERT_EQ(facts->_triviaFacts.size(), 3u);
    // A fixed seed makes the draws the same in each run, so the test cannot fail now and then by
    // chance.
    engine::Random::InitState(7);
    std::set<std::string> drawn;
    // Over 200 draws from three facts, missing one is next to impossible, so the set shows that
    // the first and last entries can be reached too.
    for (int i = 0; i < 200; ++i) drawn.insert(facts->GetRandomFact());
    EXPECT_EQ(drawn, (std::set<std::string>{"one", "two", "three"}));

    auto* trivia = Display(facts);
    // The display draws for itself, so the test accepts any of the three facts.
    EXPECT_TRUE(drawn.count(trivia->_triviaText->text()));
}

TEST_F(TriviaTest, AnAssetWithABadFactDoesNotLoad) {
    // One case for each check in Deserialize: a text that is not a string, an entry that is not an
    // object, and a fact list that is not an array.
    const char* bad[] = {
        R"({"$type": "VantorSDK.Scripts.Trivia.TriviaFactsSO", "_triviaFacts": [{"TriviaText": 3}]})",
        R"({"$type": "VantorSDK.Scripts.Trivia.TriviaFactsSO", "_triviaFacts": ["bare text"]})",
        R"({"$type": "VantorSDK.Scripts.Trivia.TriviaFactsSO", "_triviaFacts": {"TriviaText": "x"}})",
    };
    for (const char* text : bad) {
        fx.WriteResource("Bad Facts.json", text);
        // Deserialize throws for these, and the caller of Load sees that as a null asset.
        EXPECT_EQ(engine::Resources::Load<TriviaFactsSO>("Bad Facts"), nullptr) << text;
    }
}

TEST_F(TriviaTest, TheTransitionFollowsTheLoadingScreenOnlyWhileTheDisplayIsActive) {
    auto* trivia = Display(engine::ScriptableObject::CreateInstance<TriviaFactsSO>());
    // Sets the flag to true first, so that the ignored call below can be told from one that took
    // effect.
    trivia->OnLoadingScreenTransition(true);
    EXPECT_TRUE(trivia->_animator->GetBool("TransitionIn"));
    trivia->gameObject()->SetActive(false);
    trivia->OnLoadingScreenTransition(false);
    // Still true: the call with false came while the object was inactive and did not reach the
    // animator.
    EXPECT_TRUE(trivia->_animator->GetBool("TransitionIn"));
}

TEST_F(TriviaTest, TriviaModeIsOffSoItsObjectsGoDarkAndTheirStandInsShow) {
    auto* manager = engine::GameObject::Create("Manager");
    manager->SetActive(false);
    auto* component = manager->AddComponent<TriviaManager>();
    auto* trivia = engine::GameObject::Create("Trivia");
    auto* tip = engine::GameObject::Create("Tip");
    // Starts switched off, so finding it on at the end shows that the manager did it; the trivia
    // object starts on for the same reason.
    tip->SetActive(false);
    auto* gone = engine::GameObject::Create("Gone");
    component->enableIfTriviaMode = {trivia, gone};
    component->disableIfTriviaMode = {tip};
    engine::Object::DestroyImmediate(gone); // a destroyed entry is passed over
    // Enabling the object runs OnEnable, now that both lists are filled and one entry has been
    // destroyed.
    manager->SetActive(true);
    EXPECT_FALSE(trivia->activeSelf());
    EXPECT_TRUE(tip->activeSelf());
}
