// The in-game quest progress panel: which quest a level advanced, and the panel on its shipped template
// from the bar's growth to the streak window's command.
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimation.h"

#include "SharedSDK/Scripts/Framework/Command.h"
#include "engine/Prefab.h"
#include "engine/testing/EngineFixture.h"
#include "platform/addressables/Addressables.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"
#include "sdk/Streak/Scripts/UI/Window/StreakViewTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {
namespace {

using platform::addressables::Addressables;
using VantorSDK::Scripts::Data::Model::IndividualQuestConfig;
using VantorSDK::Scripts::Data::Model::QuestConfig;
using QuestData = QuestProgressAnimation::QuestData;

// Only the id, the numbers and the claimed flag vary. Type and reward are the same for every quest
// made here, so they cannot sway which one is chosen.
std::shared_ptr<IndividualQuestConfig> QuestOf(const char* id, int progress, int required, bool claimed = false) {
    return IndividualQuestConfig::Create(id, progress, required, "quest", claimed, IndividualQuestConfig::RewardType::StreakTokens, 5,
                                         IndividualQuestConfig::QuestType::PlayAnyGame);
}

// Keeps the order of the vector, which the tie between equal quests depends on.
QuestProgressAnimation::Quests ListOf(std::vector<std::shared_ptr<IndividualQuestConfig>> quests) {
    auto config = std::make_shared<QuestConfig>();
    config->Quests = std::move(quests);
    return config;
}

// Gives each test a fresh engine and a panel spawned from its registered template. The panel's
// events and its command all write to one list, so a test can check what happened and in which
// order.
class QuestProgressAnimationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // Reset here as well as in TearDown, so that no state of an earlier test reaches this one
        // and none of this one's is left behind.
        Addressables::ResetForTesting();
        fx.Create();
        // Templates belong to one engine, so the engine has to exist before this registration and
        // the one after Boot, and both come before the panel is instantiated.
        VantorSDK::RegisterTemplates();
        fx.Boot();
        RegisterStreakViewTemplates();
        panel = engine::Object::Instantiate(engine::Prefab(kQuestProgressAnimationTemplate))->GetComponent<QuestProgressAnimation>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // panel without checking it again.
        ASSERT_NE(panel, nullptr);
        panel->onQuestProgressCompleted += rt::Delegate<>([this] { events.push_back("completed"); });
        panel->onQuestProgressNotCompleted += rt::Delegate<>([this] { events.push_back("not completed"); });
        panel->onBurstEffect += rt::Delegate<>([this] { events.push_back("burst"); });
        // The command only records that it ran. Initialize also switches the panel off, which is
        // the state the tests start from.
        panel->Initialize(std::make_shared<SharedSDK::Scripts::Framework::Command>([this] { events.push_back("open window"); }));
    }
    void TearDown() override { Addressables::ResetForTesting(); }

    // Frames until the panel has gone and said how it ended (at most 10 s).
    bool RunToEnd() {
        // Looks at the last event only, so "completed" and "burst" do not end the wait for a
        // finished quest. The test for an empty list comes first because back() needs an element.
        return fx.RunUntil([this] { return !events.empty() && (events.back() == "open window" || events.back() == "not completed"); },
                           engine::testing::FramesFor(10));
    }

    QuestProgressAnimation* panel = nullptr;
    std::vector<std::string> events;
};

TEST_F(QuestProgressAnimationTest, TheQuestClosestToCompletionIsTheOneShown) {
    struct Case {
        const char* what;
        bool reset;
        std::vector<std::shared_ptr<IndividualQuestConfig>> updated, previous;
        // Passes the updated list as its own predecessor, so progress equals previous progress: 2
        // against 2 is no advance. Only the reset flag, which counts the previous progress as 0,
        // turns it into 0 to 2.
        bool noPrevious; // the current quests compared with themselves
        const char* shown;
        int from, to;
    };
    // In the first case A has 5 - 3 = 2 left and B has 10 - 9 = 1, so B wins. In the second both
    // have 1 left and B's requirement of 10 beats A's 5. In the third both have 1 left of 5, so
    // list order gives A. In the reset case A's new progress of 2 is below its old 4 and still
    // counts, because it is measured from 0.
    const std::vector<Case> cases = {
        {"fewer left wins", false, {QuestOf("A", 3, 5), QuestOf("B", 9, 10)}, {QuestOf("A", 2, 5), QuestOf("B", 8, 10)}, false, "B", 8, 9},
        {"equal left: the larger requirement", false, {QuestOf("A", 4, 5), QuestOf("B", 9, 10)}, {QuestOf("A", 3, 5), QuestOf("B", 8, 10)},
         false, "B", 8, 9},
        {"equal left and requirement: the first", false, {QuestOf("A", 4, 5), QuestOf("B", 4, 5)}, {QuestOf("A", 3, 5), QuestOf("B", 3, 5)},
         false, "A", 3, 4},
        {"after a reset a quest grows from 0", true, {QuestOf("A", 2, 5)}, {QuestOf("A", 4, 5)}, false, "A", 0, 2},
        {"a new quest grows from 0", false, {QuestOf("A", 1, 5)}, {QuestOf("Z", 1, 5)}, false, "A", 0, 1},
        {"a claimed quest is never shown", false, {QuestOf("A", 5, 5, true)}, {QuestOf("A", 4, 5)}, false, nullptr, 0, 0},
        {"no progress", false, {QuestOf("A", 2, 5)}, {QuestOf("A", 2, 5)}, false, nullptr, 0, 0},
        {"no previous configuration, no reset", false, {QuestOf("A", 2, 5)}, {}, true, nullptr, 0, 0},
        {"no previous configuration, after a reset", true, {QuestOf("A", 2, 5)}, {}, true, "A", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto updated = ListOf(c.updated);
        const auto previous = c.noPrevious ? updated : ListOf(c.previous);
        // Starts out invalid, so the IsValid check below also shows that a search without a result
        // leaves no quest behind.
        QuestData found = QuestData::Invalid;
        // Every case without a result expects the same log line, so the lines of earlier cases
        // must go first.
        fx.ClearLines();
        const bool any = QuestData::FindProgressedQuest(c.reset, updated, previous, found);
        EXPECT_EQ(any, c.shown != nullptr);
        EXPECT_EQ(found.IsValid(), any);
        if (!c.shown) {
            EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "No quests have made progress; not showing quest progress animation"));
            continue;
        }
        EXPECT_EQ(found.NewState->QuestId(), std::optional<std::string>(c.shown));
        EXPECT_EQ(found.PreviousProgress(), c.from);
        EXPECT_EQ(found.NewProgress(), c.to);
        EXPECT_TRUE(found.HasProgress());
    }
}

// Follows the completed path to its end: the quest goes from 3 to 10 of 10, and the window's
// command may run only after the panel has disappeared.
TEST_F(QuestProgressAnimationTest, ACompletedQuestBurstsAndOpensTheStreakWindowOnceThePanelHasGone) {
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->TestComplete();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // No frame has run yet: the text and the completed flag take the new progress at once, while
    // the bar still has to grow.
    EXPECT_EQ(panel->progressText->text(), "10/10");
    EXPECT_TRUE(panel->QuestCompleted());
    ASSERT_TRUE(RunToEnd());
    // Comparing the whole list checks the order and also catches an event that is raised twice.
    EXPECT_EQ(events, (std::vector<std::string>{"completed", "burst", "open window"}));
}

// Takes the quest from 3 to 5 of 10, so neither the burst nor the command may appear in the list.
TEST_F(QuestProgressAnimationTest, AQuestNotYetCompleteGrowsAndGoesWithoutOpeningTheWindow) {
    panel->Test();
    EXPECT_EQ(panel->progressText->text(), "5/10");
    EXPECT_FALSE(panel->QuestCompleted());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(events, (std::vector<std::string>{"not completed"}));
    // Three more seconds give a late command time to show up; the list must still hold its one
    // event.
    fx.Frames(engine::testing::FramesFor(3));
    EXPECT_EQ(events.size(), 1u);
}

// Covers the two edges of Animate on one panel, so it also shows that a refused call does not keep
// a later one from animating.
TEST_F(QuestProgressAnimationTest, NoChangeStaysHiddenAndARequirementOfNothingIsAFullBar) {
    panel->Animate(4, 4, 10);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "no change in quest progress, not animating"));
    EXPECT_FALSE(panel->gameObject()->activeSelf());

    // With a requirement of 0 there is no fraction to work out, so the quest counts as completed,
    // yet the text still shows the raw numbers.
    panel->Animate(1, 0, 0);
    EXPECT_EQ(panel->progressText->text(), "1/0");
    EXPECT_TRUE(panel->QuestCompleted());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    ASSERT_TRUE(RunToEnd());
    // Read only after the run, when the bar has finished growing.
    EXPECT_FLOAT_EQ(panel->progressBar->updatedProgressFill->fillAmount(), 1.0f);
}

// A missing command is refused at once, not first noticed when a completed quest needs it.
TEST_F(QuestProgressAnimationTest, InitializeWantsItsCommand) {
    EXPECT_THROW(panel->Initialize(nullptr), rt::ArgumentNullException);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::UI
