// The in-level tutorials: which levels get their steps, what a step reveals and cuts into the fade,
// what completes a step and what comes after it, the highlighted booster's gift, the mascot, and a
// level played from its load to a win through the camera and the tutorial.
#include "engine/PlayerPrefs.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/PolarisTutorialManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialComponents.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialGamePopup.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialSettings.h"
#include "game/Scripts/GameGUI/Popups/UnmaskFader.h"
#include "game/Scripts/testing/LevelCourseFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using engine::LogType;
using Scripts::Boosts::BoostButton;
using Scripts::GameGUI::Conditions;
using Scripts::GameGUI::PolarisTutorialManager;
using Scripts::GameGUI::TutorialGamePopup;
using Scripts::GameGUI::TutorialManager;
using Scripts::GameGUI::TutorialSettings;
using Scripts::GameGUI::UnmaskFader;

// The same path that Window writes into its records, so a step made there finds the template
// registered below.
constexpr const char* kStep = "Tests/TutorialStep";

// A step template as the game's: the popup, its button (which completes the step) and the finger.
void RegisterStep() {
    engine::Prefab::Register(kStep, [](engine::Transform* parent) {
        auto* root = engine::GameObject::CreateUI("TutorialStep", parent);
        auto* step = root->AddComponent<TutorialGamePopup>();
        auto* button = engine::GameObject::CreateUI("Button", root->transform())->AddComponent<engine::Button>();
        // The press goes through a Ref that is tested each time, so a click that comes after the
        // popup has gone calls nothing.
        engine::Ref<TutorialGamePopup> self(step);
        button->onClick += rt::Delegate<>([self] {
            if (self) self->TutorialCompleted();
        });
        step->button = button;
        auto* finger = engine::GameObject::Create("Finger", root->transform());
        // Starts hidden, so a test that finds the finger active knows that the step turned it on.
        finger->SetActive(false);
        step->finger = finger;
        return root;
    });
}

// A window record for the test asset; extra is more of its JSON.
std::string Window(const std::string& selection, int next = 0, const std::string& extra = {}) {
    // next is the number of the follow-up: 0 on a touch, 1 after the move has ended, 2 none. extra
    // is put straight behind that number, so it must begin with a comma.
    return R"({"description": "step", "tutorialPopup": "Tests/TutorialStep", "selection": )" + selection +
           R"(, "showNextWindowOn": )" + std::to_string(next) + extra + "}";
}

// The level scene with the tutorial's parts: the popups under an interface canvas over the screen
// (1000 × 2000 pixels, 100 per world unit, so a world point (x, y) is canvas point (100x, 100y)), the
// fade with its window, a booster panel "Canvas/Boosters/booster_button 1" (a hammer) and the mascot.
class TutorialTest : public LevelCourseTest {
protected:
    TutorialManager* tutorials = nullptr;
    PolarisTutorialManager* mascot = nullptr;
    UnmaskFader* fader = nullptr;
    engine::RectTransform* unmask = nullptr;
    BoostButton* hammer = nullptr;
    // The level states in the order they were set, emptied at each StartTutorial; tests compare
    // the whole list to prove that no state was skipped or repeated.
    std::vector<GameState> states;

    // Writes an asset with one level record and starts the course with the tutorial's parts in the
    // scene. level is the number on the record, not the level played: with 2, the level on the
    // board finds no steps.
    void StartTutorial(const std::vector<std::string>& windows, CourseOptions course = {}, int level = 1) {
        std::string list;
        for (const auto& window : windows) list += (list.empty() ? "" : ", ") + window;
        // Must be written before Start, because the tutorial manager loads its settings when it
        // wakes.
        fx.WriteResource("Settings/TutorialSettings.json",
                         R"({"tutorials": [{"level": )" + std::to_string(level) + R"(, "windows": [)" + list + "]}]}");
        states.clear();
        // The caller's own extras are kept and run last, so they can find the canvas and the other
        // objects made here.
        auto more = course.extras;
        course.extras = [this, more] {
            RegisterStep();
            AddTapInput();
            // Without perspective, one world unit covers the same 100 pixels at any depth, which
            // the expected window sizes rely on.
            engine::GameObject::Find("Main Camera")->GetComponent<engine::Camera>()->SetOrthographic(true);
            // The layer that revealed blocks and a highlighted object are moved to must exist
            // before a step uses its name.
            engine::SortingLayer::Define("Popups");
            // Hooked up while the scene is being built, early enough to catch Prepare, the first
            // state in the expected lists.
            LevelManager::OnGamestateChanged->operator+=(rt::Delegate<GameState>([this](GameState s) { states.push_back(s); }));
            auto* canvas = engine::GameObject::CreateUI("Canvas");
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::GraphicRaycaster>();
            // Steps are created under the popup manager's transform, so moving it below the canvas
            // puts them on the canvas as well.
            popups->transform()->SetParent(canvas->transform());
            fader = engine::GameObject::CreateUI("Fader", canvas->transform())->AddComponent<UnmaskFader>();
            auto* rect = fader->gameObject()->rectTransform();
            // Anchors at both corners with no size of its own stretch the fade over the whole
            // canvas.
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetSizeDelta({0, 0});
            fader->gameObject()->SetActive(false);
            popups->fader = fader;
            auto* hole = engine::GameObject::CreateUI("Unmask", fader->transform());
            // The window starts hidden, so an active one proves that a step has cut it.
            hole->SetActive(false);
            unmask = hole->rectTransform();
            popups->unmask = unmask;
            fader->window = unmask;
            auto* panel = engine::GameObject::CreateUI("Boosters", canvas->transform());
            auto* object = engine::GameObject::CreateUI("booster_button 1", panel->transform());
            // Under the board, as in the game.
            object->rectTransform()->SetAnchoredPosition({0, -900});
            // Kept inactive while the tag, the boost type and the counter are filled in, so that
            // the booster is first enabled with its parts in place.
            object->SetActive(false);
            object->SetTag("Booster");
            hammer = object->AddComponent<BoostButton>();
            hammer->boostType = BoostType::Hammer;
            hammer->guiCounter = engine::GameObject::CreateUI("count", object->transform())->AddComponent<engine::TextLabel>();
            engine::Ref<BoostButton> held(hammer);
            // Pressing the button runs the same call a player's tap would, so tests can spend the
            // boost through Click.
            object->AddComponent<engine::Button>()->onClick += rt::Delegate<>([held] {
                if (held) held->SpendBoostGame();
            });
            object->SetActive(true);
            mascot = engine::GameObject::Create("Polaris")->AddComponent<PolarisTutorialManager>();
            auto* figure = engine::GameObject::Create("Figure", mascot->transform());
            mascot->polarisAnim = figure->AddComponent<engine::Animator>();
            mascot->polarisObject = figure;
            // Hidden at first, so a test can tell that the step brought the mascot on.
            figure->SetActive(false);
            if (more) more();
        };
        Start(course);
        // Lays the canvas out at once, so that its sizes and positions are valid before a step
        // measures against them.
        engine::Canvas::ForceUpdateCanvases();
        tutorials = TutorialManager::Instance();
    }
    // Null before the first step and after the list has run out, when the manager resets current.
    TutorialGamePopup* Step() const { return tutorials ? tutorials->current.Get() : nullptr; }
    // Until the current step has prepared (it waits for a touch).
    TutorialGamePopup* RunToStep(double seconds = kToPlay + 2) {
        // A prepared step is not enough: a completed one stays prepared while it hides, and during
        // SwitchTutorial the level does not wait for a touch yet. The state and the hiding check
        // rule out both.
        auto ready = [&] { return Step() && Step()->prepareTutorialComplete && !Step()->IsHiding() && State() == GameState::Tutorial; };
        fx.RunUntil(ready, FramesFor(seconds));
        // Null when the time ran out, so callers assert the result before they use it.
        return ready() ? Step() : nullptr;
    }
    void Tap(Item* item) {
        // The tap goes through the input at the block's place instead of calling the step, so a
        // fade lying over the block can stop it. Two frames give it time to be read and handled.
        engine::Input::QueueWorldTap(item->transform()->position());
        fx.Frames(2);
    }
};

// --- the settings --------------------------------------------------------------------------------------

TEST(TutorialSettingsTest, ReadsTheStepsAndRefusesAnAssetWithAValueOutOfRange) {
    engine::testing::EngineFixture fx;
    // Sets values that differ from the defaults, so that a key the reader missed would show.
    // selectBonusItemType is left out on purpose: it has to come back as None.
    fx.WriteResource("Settings/TutorialSettings.json", R"({"tutorials": [{"level": 5, "windows": [
        {"description": "Tap the rocket", "tutorialPopup": "Tests/TutorialStep", "noFade": true,
         "selection": {"selectionTypes": 3, "selectBlock": [2, 4]}, "showNextWindowOn": 1,
         "uiHighlightObject": "Canvas/Boosters/booster_button 1", "showButton": true}]}]})");
    struct Bad {
        const char* json;
        const char* line;
    };
    // Each record breaks one rule. 7 and 5 are the first numbers above the last selection type (6)
    // and the last condition (4); the others try the lower bound.
    const std::vector<Bad> bad{
        {R"({"selectionTypes": 7})", "\"selectionTypes\" must be a selection type from 0 to 6"},
        {R"({"condition": 5})", "\"condition\" must be a condition from 0 to 4"},
        {R"({"selectBonusItemType": -1})", "\"selectBonusItemType\" must be a bonus type from 0 to 3"},
        {R"({"selectBlock": [-1, 0]})", "\"selectBlock\" must be a cell of at least (0, 0)"},
        {R"({"selectRowColumn": -2})", "\"selectRowColumn\" must be a number of at least 0"},
    };
    for (size_t i = 0; i < bad.size(); ++i)
        fx.WriteResource("Settings/Bad" + std::to_string(i) + ".json",
                         std::string(R"({"tutorials": [{"level": 1, "windows": [{"tutorialPopup": "Tests/TutorialStep", "selection": )") +
                             bad[i].json + "}]}]}");
    fx.WriteResource("Settings/NoTemplate.json", R"({"tutorials": [{"level": 1, "windows": [{"description": "x"}]}]})");
    // The level number is refused even though the record has no windows to read.
    fx.WriteResource("Settings/NoLevel.json", R"({"tutorials": [{"level": 0, "windows": []}]})");
    fx.WriteResource("Settings/BadNext.json",
                     R"({"tutorials": [{"level": 1, "windows": [{"tutorialPopup": "T", "showNextWindowOn": 3}]}]})");
    fx.Create();
    const TutorialSettings* settings = TutorialSettings::Load();
    ASSERT_NE(settings, nullptr);
    // A level without a record gives null, not the record of some other level.
    EXPECT_EQ(settings->ForLevel(1), nullptr);
    const auto* level = settings->ForLevel(5);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->windows.size(), 1u);
    const auto& window = level->windows[0];
    EXPECT_EQ(window.description, "Tap the rocket");
    EXPECT_EQ(window.tutorialPopup.name(), "Tests/TutorialStep");
    EXPECT_TRUE(window.noFade);
    EXPECT_TRUE(window.showButton);
    EXPECT_EQ(window.selection.selectionTypes, Scripts::GameGUI::SelectionTypes::SelectBlock);
    EXPECT_EQ(window.selection.selectBlock, (engine::Vector2Int{2, 4}));
    EXPECT_EQ(window.selection.selectBonusItemType, BonusItemTypes::None);
    EXPECT_EQ(window.showNextWindowOn, Scripts::GameGUI::ShowNextTutorial::AfterFinishMove);
    EXPECT_EQ(window.uiHighlightObject, "Canvas/Boosters/booster_button 1");
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].json);
        // A refused asset loads as null instead of as a list with gaps, and the logged line names
        // the key and its range.
        EXPECT_EQ(engine::Resources::Load<TutorialSettings>("Settings/Bad" + std::to_string(i)), nullptr);
        EXPECT_TRUE(fx.HasLine(LogType::Exception, bad[i].line));
    }
    EXPECT_EQ(engine::Resources::Load<TutorialSettings>("Settings/NoTemplate"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "\"tutorialPopup\" must be the path of a popup template"));
    EXPECT_EQ(engine::Resources::Load<TutorialSettings>("Settings/NoLevel"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "\"level\" must be a level number of at least 1"));
    EXPECT_EQ(engine::Resources::Load<TutorialSettings>("Settings/BadNext"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "\"showNextWindowOn\" must be a follow-up from 0 to 2"));
}

// --- choosing the steps ----------------------------------------------------------------------------------

TEST_F(TutorialTest, ALevelPlaysWithoutItsStepsWhenItHasNoneTheBoardPlaysItselfOrAStepCannotBeDone) {
    // Runs one level per case and expects play to start directly. In the first two cases that is
    // silent; in the others an error names the level, the step and the reason.
    struct Case {
        const char* name;
        std::vector<std::string> windows;
        int level;
        bool boardPlaysItself;
        const char* error; // empty: none
    };
    // 5 is the first row and column off the board. In the highlight case step 1 is sound and step
    // 2 is not, which shows that step 1 does not come up either.
    const std::vector<Case> cases{
        {"no steps for this level", {Window(R"({"selectionTypes": 2, "selectAllBlocks": true})")}, 2, false, ""},
        {"the board plays itself", {Window(R"({"selectionTypes": 2, "selectAllBlocks": true})")}, 1, true, ""},
        {"a block off the board", {Window(R"({"selectionTypes": 3, "selectBlock": [5, 0]})")}, 1, false,
         "TutorialManager: level 1 step 1: the block (5, 0) is not on the board"},
        {"a row off the board", {Window(R"({"selectionTypes": 5, "selectRowColumn": 5})")}, 1, false,
         "TutorialManager: level 1 step 1: row 5 is not on the board"},
        {"a highlight that leads nowhere",
         {Window(R"({"selectionTypes": 4})"), Window(R"({"selectionTypes": 4})", 0, R"(, "uiHighlightObject": "Canvas/Boosters/booster_button 9")")},
         1, false, "TutorialManager: level 1 step 2: nothing is found at 'Canvas/Boosters/booster_button 9'"},
        {"a missing template", {R"({"tutorialPopup": "Tests/Nothing"})"}, 1, false,
         "TutorialManager: level 1 step 1: the popup template 'Tests/Nothing' is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartTutorial(c.windows, {}, c.level);
        // Early enough: the manager reads ai when PrepareTutorial arrives, and the level has not
        // run that far yet.
        if (c.boardPlaysItself) field->ai = true;
        ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
        // SwitchTutorial is missing from the list, so no step was even begun.
        EXPECT_EQ(states, (std::vector<GameState>{GameState::Prepare, GameState::PrepareTutorial, GameState::Playing}));
        EXPECT_EQ(Step(), nullptr);
        // Searches the scene as well, because a null current would not reveal a popup left behind.
        EXPECT_TRUE(engine::Object::FindObjectsOfType<TutorialGamePopup>().empty());
        if (*c.error) EXPECT_TRUE(fx.HasLine(LogType::Error, c.error));
        else EXPECT_FALSE(fx.HasLine(LogType::Error, "TutorialManager"));
        // Each case needs a fresh scene and an empty log, or the error of one would satisfy the
        // check of the next.
        fx.Shutdown();
    }
}

// --- what a step reveals ---------------------------------------------------------------------------------

TEST(TutorialMatchConditionTest, EachConditionComparesTheGroupsSizeWithTheStepsNumber) {
    // Tries sizes around 3 for each condition, on the number itself and beside it, where a strict
    // and an inclusive comparison part: at 3, More fails and MoreOrEquals passes.
    struct Case {
        Conditions condition;
        int size;
        bool met;
    };
    // The step asks for 3.
    const std::vector<Case> cases{
        {Conditions::Equals, 2, false},       {Conditions::Equals, 3, true},        {Conditions::Equals, 4, false},
        {Conditions::MoreOrEquals, 2, false}, {Conditions::MoreOrEquals, 3, true},  {Conditions::MoreOrEquals, 4, true},
        {Conditions::More, 3, false},         {Conditions::More, 4, true},          {Conditions::Less, 2, true},
        {Conditions::Less, 3, false},         {Conditions::LessOrEquals, 3, true},  {Conditions::LessOrEquals, 4, false},
    };
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto* step = engine::GameObject::Create("Step")->AddComponent<TutorialGamePopup>();
    step->selectMatch = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rt::EnumToString(c.condition)) + " " + std::to_string(c.size));
        step->condition = c.condition;
        Scripts::Matches group;
        // Empty entries will do, since the comparison is about how many blocks the group has and
        // not which.
        group.items.resize(static_cast<size_t>(c.size));
        EXPECT_EQ(step->MatchCondition(group), c.met);
    }
}

// A step whose condition no group meets must still come up and wait: it reveals nothing, cuts no
// window and shows no finger, and the level stays in Tutorial.
TEST_F(TutorialTest, ASelectMatchStepRevealsTheFirstGroupMeetingItsConditionOrNothingAndStillWaits) {
    // Each colour lies in twos along a row and the row below has the other two colours, so no
    // group here reaches three.
    const std::vector<std::string> pairs{"0011", "2233", "0011", "2233"};
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int condition;
        int selectMatch;
        size_t revealed;
    };
    // condition is the number in the record: 0 equal, 1 at least, 2 more than, 3 fewer than. On
    // the standard board the first group of three or more has four blocks, so "more than four"
    // passes it by and finds no other.
    const std::vector<Case> cases{
        {"three or more on a board of pairs", pairs, 1, 3, 0},
        {"three or more", CourseOptions{}.rows, 1, 3, 4},
        {"exactly two", CourseOptions{}.rows, 0, 2, 2},
        {"more than four", CourseOptions{}.rows, 2, 4, 0},
        {"fewer than three", CourseOptions{}.rows, 3, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartTutorial({Window(R"({"selectionTypes": 0, "selectMatch": )" + std::to_string(c.selectMatch) +
                              R"(, "condition": )" + std::to_string(c.condition) + "}")},
                      {.rows = c.rows});
        TutorialGamePopup* step = RunToStep();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->ChosenItems().size(), c.revealed);
        // With nothing to reveal there is nothing to cut around, so the window stays off, as does
        // the finger below.
        EXPECT_EQ(unmask->gameObject()->activeSelf(), c.revealed > 0);
        for (const auto& item : step->ChosenItems()) EXPECT_EQ(item->CurrentSortingLayerName(), "Popups");
        EXPECT_EQ(step->finger->activeSelf(), c.revealed > 0);
        // Nothing revealed: the step still waits for its completion.
        fx.Frames(FramesFor(3));
        EXPECT_EQ(State(), GameState::Tutorial);
        EXPECT_TRUE(step->IsActive());
        fx.Shutdown();
    }
}

// Checks the window's arithmetic with blocks set by hand, then asks the fade which taps it would
// take. The window is given by its top-left corner with y upwards, so its centre lies half the
// height below y.
TEST_F(TutorialTest, TheWindowIsCutAroundTheRevealedBlocksWithTheStepsMarginsAndLetsOnlyItsTapsThrough) {
    struct Case {
        const char* name;
        std::vector<engine::Vector3> at;
        engine::Rect margins;
        engine::Rect window; // top-left corner, width, height
        engine::Vector2 centre;
    };
    // Two corners: the blocks are at canvas points (-100, 100) and (200, -100), a box 300 wide and
    // 200 high. The margins move its corner to (-160, 160) and grow it to 420 by 320, so the
    // centre is (-160 + 210, 160 - 160) = (50, 0). The last case has no height of its own: 0 + 60
    // gives 60, and its centre is at 20 - 30 = -10.
    const std::vector<Case> cases{
        {"one block", {{0, 0, 0}}, {-60, 60, 120, 120}, {-60, 60, 120, 120}, {0, 0}},
        {"two corners", {{-1, 1, 0}, {2, -1, 0}}, {-60, 60, 120, 120}, {-160, 160, 420, 320}, {50, 0}},
        {"no margins", {{-1, 1, 0}, {2, -1, 0}}, {0, 0, 0, 0}, {-100, 100, 300, 200}, {50, 0}},
        {"a wider bottom", {{0, 0, 0}, {1, 0, 0}}, {-10, 20, 20, 60}, {-10, 20, 120, 60}, {50, -10}},
    };
    // A step that selects no blocks, so that the windows measured below come from the direct calls
    // alone.
    StartTutorial({Window(R"({"selectionTypes": 4})", 0, R"(, "showButton": true)")});
    TutorialGamePopup* step = RunToStep();
    ASSERT_NE(step, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Item*> items;
        for (size_t i = 0; i < c.at.size(); ++i) {
            Item* item = At(static_cast<int>(i), 4);
            // Moved to exact points, so the expected numbers do not depend on where the board lays
            // its blocks.
            item->transform()->SetPosition(c.at[i]);
            items.push_back(item);
        }
        step->itemRect = c.margins;
        step->UnmaskItems(items);
        EXPECT_EQ(step->unmaskWindow, c.window);
        EXPECT_TRUE(unmask->gameObject()->activeSelf());
        EXPECT_EQ(unmask->anchoredPosition(), c.centre);
        EXPECT_EQ(unmask->sizeDelta(), c.window.size());
        for (Item* item : items) EXPECT_EQ(item->CurrentSortingLayerName(), "Popups");
    }
    // The fade takes a tap outside the window and lets one inside through (pixels from the bottom left).
    ASSERT_TRUE(fader->gameObject()->activeInHierarchy());
    // The last case's window is still in place: canvas x from -10 to 110 and y from -40 to 20,
    // which around the screen's centre (500, 1000) is x 490 to 610 and y 960 to 1020. (505, 995)
    // lies inside, so the fade does not take it; the next two lie outside.
    EXPECT_FALSE(fader->Raycast({505, 995}, nullptr));
    EXPECT_TRUE(fader->Raycast({505, 1200}, nullptr));
    EXPECT_TRUE(fader->Raycast({100, 100}, nullptr));
}

// --- completing a step -----------------------------------------------------------------------------------

TEST_F(TutorialTest, ATouchBeforeTheStepHasPreparedIsIgnoredWithItsLogLine) {
    StartTutorial({Window(R"({"selectionTypes": 4})", 0, R"(, "showButton": true)")});
    // Stops as soon as the popup exists, while it is still coming up, to press its button too
    // early.
    ASSERT_TRUE(fx.RunUntil([&] { return Step() != nullptr; }, FramesFor(kToPlay)));
    TutorialGamePopup* step = Step();
    EXPECT_EQ(State(), GameState::SwitchTutorial);
    // The press reaches TutorialCompleted, which has to leave the step as it is and write its
    // line.
    step->button->Click();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "TutorialGamePopup: Tutorial not done preparing"));
    EXPECT_TRUE(step->IsActive());
    // The same popup goes on to prepare, so the early press neither closed nor replaced it.
    ASSERT_EQ(RunToStep(), step);
    step->button->Click();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "TutorialGamePopup: Tutorial completed"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "PolarisTutorialManager Clap"));
    EXPECT_TRUE(step->IsHiding());
    EXPECT_FALSE(mascot->TutorialActive);
    // It was the last step, so moving on from it runs past the end of the list and play starts.
    ASSERT_TRUE(RunUntilState(GameState::Playing, 2));
}

// A step with a cell ignores touches elsewhere but does not block them: the other block's group is
// still played. A step that reveals every block ends at the first touch.
TEST_F(TutorialTest, ASelectBlockStepCompletesOnlyAtItsCellWhileAnyTouchCompletesOneWithoutACell) {
    struct Case {
        const char* name;
        std::string selection;
        bool completedByOther;
    };
    const std::vector<Case> cases{
        {"its cell (1, 1)", R"({"selectionTypes": 3, "selectBlock": [1, 1]})", false},
        {"every block", R"({"selectionTypes": 2, "selectAllBlocks": true})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the fade, so that the other cell can be tapped at all.
        StartTutorial({Window(c.selection, 0, R"(, "noFade": true)")});
        TutorialGamePopup* step = RunToStep();
        ASSERT_NE(step, nullptr);
        fader->gameObject()->SetActive(false); // the start popup's fade
        // (3, 3) is not the cell the first case asks for, so just the second case may complete
        // here.
        Tap(At(3, 3));
        EXPECT_EQ(step->IsHiding(), c.completedByOther);
        if (!c.completedByOther) {
            EXPECT_EQ(levelManager->moveCounter, 1); // the tap was a move all the same
            // Lets the first move settle, so that the block looked up at (1, 1) is the one lying
            // there when the tap comes.
            fx.Frames(FramesFor(1.5));
            Tap(At(1, 1));
            EXPECT_TRUE(step->IsHiding());
        }
        ASSERT_TRUE(RunUntilState(GameState::Playing, 2));
        fx.Shutdown();
    }
}

// The popup hides on the tap, but index must stay at 0 until the move has ended, so that the next
// step does not come up over a board still in motion.
TEST_F(TutorialTest, AnAfterFinishMoveStepMovesOnOnceTheMoveHasEndedNotOnTheTap) {
    // A five-block group: the move forms a rocket and lasts beyond the tap.
    const std::vector<std::string> rows{"00000", "11223", "22331", "33112", "11223"};
    // At least five blocks are asked for, and the top row is the one group that large. The
    // follow-up 1 makes this step wait for the move; the second step ends by its button.
    StartTutorial({Window(R"({"selectionTypes": 0, "selectMatch": 5, "condition": 1})", 1),
                   Window(R"({"selectionTypes": 4})", 0, R"(, "showButton": true)")},
                  {.rows = rows});
    TutorialGamePopup* first = RunToStep();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->ChosenItems().size(), 5u);
    int afterMoves = 0;
    // A value that index does not take, so a listener that was not called could not pass for a
    // right answer.
    int indexAtAfterMove = -2;
    // Joins after the step has prepared and so after the manager's own listener; when it runs, the
    // manager has already moved index on.
    LevelManager::OnAfterMove->operator+=(rt::Delegate<>([&] {
        ++afterMoves;
        indexAtAfterMove = tutorials->index;
    }));
    Tap(first->ChosenItems().back().Get());
    EXPECT_TRUE(first->IsHiding());
    // Right after the tap the move is still running: no move end has been raised and the step
    // number is unchanged.
    EXPECT_EQ(afterMoves, 0);
    EXPECT_EQ(tutorials->index, 0);
    ASSERT_TRUE(fx.RunUntil([&] { return tutorials->index == 1; }, FramesFor(3)));
    EXPECT_EQ(afterMoves, 1);
    // The tutorial manager, listening since the step prepared, moved on within the move's end.
    EXPECT_EQ(indexAtAfterMove, 1);
    // The rocket made from the five blocks is on the board, so the next step came after the move's
    // result and not before it.
    EXPECT_EQ(BonusesOnBoard(), 1);
    TutorialGamePopup* second = RunToStep();
    ASSERT_NE(second, nullptr);
    second->button->Click();
    ASSERT_TRUE(RunUntilState(GameState::Playing, 2));
}

// With the follow-up None the step itself ends the tutorial: play resumes when the popup has
// hidden, and the closing log line comes later, after the mascot's delay.
TEST_F(TutorialTest, ALastStepWithNoneHidesTheMascotAndResumesPlayOnceHidden) {
    StartTutorial({Window(R"({"selectionTypes": 4})", 2, R"(, "showButton": true)")});
    TutorialGamePopup* step = RunToStep();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(mascot->polarisObject->activeSelf());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "PolarisTutorialManager Talk"));
    step->button->Click();
    EXPECT_EQ(State(), GameState::Tutorial); // not before the popup has hidden
    ASSERT_TRUE(RunUntilState(GameState::Playing, 2));
    // The mascot is gone by the time play resumes, while the line that marks the end of the delay
    // must not be there yet.
    EXPECT_FALSE(mascot->polarisObject->activeSelf());
    EXPECT_FALSE(fx.HasLine(LogType::Log, "TutorialGamePopup: Finished animation"));
    // The delay starts in the frame after the state change and is seen in the frame after it ends.
    fx.Frames(FramesFor(PolarisTutorialManager::kHideDelay) + 2);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "TutorialGamePopup: Finished animation"));
    // Compared after the delay has passed, so Playing standing once at the end shows that the
    // delay brought no second change of state.
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Prepare, GameState::PrepareTutorial, GameState::SwitchTutorial,
                                              GameState::Tutorial, GameState::Playing}));
}

// --- the highlighted object ------------------------------------------------------------------------------

TEST_F(TutorialTest, AHighlightedEmptyBoosterShowsThreeWithoutStoringThemAndArmingStoresTwo) {
    // The first step highlights a booster of which the player has none; the second lets any block
    // be tapped, which gives the armed hammer its target.
    StartTutorial({Window(R"({"selectionTypes": 4})", 0, R"(, "uiHighlightObject": "Canvas/Boosters/booster_button 1")"),
                   Window(R"({"selectionTypes": 2, "selectAllBlocks": true})")});
    TutorialGamePopup* step = RunToStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->hightLightedUIObject.Get(), hammer->gameObject());
    EXPECT_EQ(hammer->count, 3);
    EXPECT_EQ(hammer->guiCounter->text(), "3");
    // The three are a display: as long as the button is not pressed nothing is stored, so a player
    // who leaves here has gained nothing.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Hammer"));
    // Drawn and pressed above the popups while the step waits.
    auto* canvas = hammer->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingLayerName(), "Popups");
    EXPECT_NE(hammer->GetComponent<engine::GraphicRaycaster>(), nullptr);
    // One press does three things: it stores what is left of the three (3 - 1 = 2), arms the
    // hammer and completes the step.
    hammer->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Hammer", -1), 2);
    EXPECT_TRUE(hammer->selected);
    EXPECT_TRUE(step->IsHiding());
    EXPECT_FALSE(canvas->overrideSorting());
    // The next step: a tap on any block spends the hammer.
    TutorialGamePopup* next = RunToStep(3);
    ASSERT_NE(next, nullptr);
    // The follow-up was OnTouch, so arming the booster is enough to move on; no move had to end
    // first.
    ASSERT_EQ(tutorials->index, 1);
    Item* target = At(2, 2);
    engine::Ref<Item> held(target);
    Tap(target);
    EXPECT_TRUE(next->IsHiding());
    ASSERT_TRUE(RunUntilState(GameState::Playing, 2));
    // Waits out the hammer's own time before its move is looked for in the counter.
    fx.Frames(FramesFor(BoostButton::kHammerSeconds));
    EXPECT_EQ(levelManager->moveCounter, 1); // the hammer's own count; no group move was made
}

// The step needs a canvas and a raycaster on the highlighted object to lift it above the fade. It
// must take away what it added and leave alone what the object had before.
TEST_F(TutorialTest, AHighlightsAddedCanvasAndRaycasterAreTakenAwayWhenTheStepCompletes) {
    struct Case {
        const char* name;
        bool ownCanvas;
    };
    for (const Case& c : {Case{"added by the step", false}, Case{"its own", true}}) {
        SCOPED_TRACE(c.name);
        // Filled by the extras while StartTutorial runs, so it is valid once that call has
        // returned.
        engine::GameObject* target = nullptr;
        StartTutorial({Window(R"({"selectionTypes": 4})", 0, R"(, "showButton": true, "uiHighlightObject": "Canvas/Score")")},
                      {.extras = [&] {
                          // Named and placed to match the record's path "Canvas/Score"; the extras
                          // run before the steps are checked, so the path is found.
                          target = engine::GameObject::CreateUI("Score", engine::GameObject::Find("Canvas")->transform());
                          if (c.ownCanvas) {
                              target->AddComponent<engine::Canvas>();
                              target->AddComponent<engine::GraphicRaycaster>();
                          }
                      }});
        TutorialGamePopup* step = RunToStep();
        ASSERT_NE(step, nullptr);
        ASSERT_NE(target->GetComponent<engine::Canvas>(), nullptr);
        // An object's own canvas is used as well: it too is lifted over its surroundings while the
        // step waits.
        EXPECT_TRUE(target->GetComponent<engine::Canvas>()->overrideSorting());
        ASSERT_NE(target->GetComponent<engine::GraphicRaycaster>(), nullptr);
        step->button->Click();
        // Looked at straight after the click with no frame between, so the parts have to be gone
        // at once and not at the end of the frame.
        EXPECT_EQ(target->GetComponent<engine::Canvas>() != nullptr, c.ownCanvas);
        EXPECT_EQ(target->GetComponent<engine::GraphicRaycaster>() != nullptr, c.ownCanvas);
        fx.Shutdown();
    }
}

// --- a whole level ---------------------------------------------------------------------------------------

TEST_F(TutorialTest, ALevelIsPlayedFromItsLoadToAWinThroughTheCameraAndTheTutorial) {
    // The step reveals the first pair or more; a tap on it through the fade's window is the first move.
    StartTutorial({Window(R"({"selectionTypes": 0, "selectMatch": 2, "condition": 1})")}, {.targetCount = 4});
    // The fade stays on here, unlike in the tests that switch it off, so the tap below works only
    // if the window is cut in the right place.
    TutorialGamePopup* step = RunToStep();
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->ChosenItems().size(), 4u); // the four blocks of colour 0 in the top left
    EXPECT_EQ(step->ChosenItems().front()->Color(), 0);
    Tap(step->ChosenItems().back().Get());
    // The same tap completes the step and plays the group, so the player does not have to tap
    // twice.
    EXPECT_EQ(levelManager->moveCounter, 1);
    // The target of 4 is met by the four blocks of this group, so the level is won without another
    // tap.
    ASSERT_TRUE(RunUntilState(GameState::Win, 30));
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Prepare, GameState::PrepareTutorial, GameState::SwitchTutorial,
                                              GameState::Tutorial, GameState::Playing, GameState::PreWin,
                                              GameState::PreWinAnimation, GameState::Win}));
    // The revealed blocks must be back on their own layer after the step, or they would be drawn
    // over the fade of later popups. Empty cells are skipped.
    for (const auto& entry : field->items)
        if (entry) {
            EXPECT_NE(entry->CurrentSortingLayerName(), "Popups");
        }
}

// --- the small parts -------------------------------------------------------------------------------------

TEST(TutorialPopupTest, ShowsOnePageAndOnlyTheButtonsThatLeadSomewhere) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto* root = engine::GameObject::Create("Help");
    // Inactive while the pages and buttons are handed over, so that the popup opens with its three
    // pages in place.
    root->SetActive(false);
    auto* help = root->AddComponent<Scripts::GameGUI::TutorialPopup>();
    for (int page = 0; page < 3; ++page) help->tutorials.emplace_back(engine::GameObject::Create("Page", root->transform()));
    help->next = engine::GameObject::Create("Next", root->transform());
    help->back = engine::GameObject::Create("Back", root->transform());
    // Switching the object on is what opens the popup, the first row of the cases below.
    root->SetActive(true);
    struct Case {
        const char* action;
        int page;
        bool back, next;
    };
    // The rows run in order on one popup, so each starts from the page the last one left. The
    // second "next" on page 2, the last of three, must stay there, and "back" then leads to 1.
    for (const Case& c : {Case{"open", 0, false, true}, Case{"next", 1, true, true}, Case{"next", 2, true, false},
                          Case{"next", 2, true, false}, Case{"back", 1, true, true}}) {
        SCOPED_TRACE(c.action);
        if (std::string(c.action) == "next") help->Next();
        if (std::string(c.action) == "back") help->Back();
        EXPECT_EQ(help->i, c.page);
        // Checks each page and not just the current one, so a page left on from the row before
        // would be noticed.
        for (int page = 0; page < 3; ++page) EXPECT_EQ(help->tutorials[static_cast<size_t>(page)]->activeSelf(), page == c.page);
        EXPECT_EQ(help->back->activeSelf(), c.back);
        EXPECT_EQ(help->next->activeSelf(), c.next);
    }
}

} // namespace
} // namespace Tessary::Testing
