/*
 * Drives the gesture components by calling their event methods directly, without a real pointer,
 * and checks what comes out. For the forwarders that is the text a DragRecorder writes into the
 * fixture's log; for the scroll helpers it is the state of a real ScrollRect; for the swipe and
 * pointer relays it is a list filled by subscribed lambdas. Most tests run a table of cases in a
 * loop, so whatever is shared between the cases is cleared at the top of each round.
 */
#include "sdk/Scripts/Gestures/DragEventForwarder.h"
#include "sdk/Scripts/Gestures/DragEventForwarderList.h"
#include "sdk/Scripts/Gestures/FastDragFixer.h"
#include "sdk/Scripts/Gestures/PointerEvents.h"
#include "sdk/Scripts/Gestures/ScrollRectDragEnabler.h"
#include "sdk/Scripts/Gestures/SwipeListener.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VantorSDK::Scripts::Gestures;
using engine::GameObject;
using engine::PointerEventData;
using engine::Vector2;

namespace {

// Writes every drag notification it takes as "<name> <kind> (x, y)".
class DragRecorder : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    // Has to be set before the first notification, since Write uses it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnBeginDrag(PointerEventData& e) override { Write("begin", e); }
    void OnDrag(PointerEventData& e) override { Write("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Write("end", e); }

private:
    void Write(const char* kind, const PointerEventData& e) {
        // The delta is turned into text during the call. The forwarder rewrites the same event
        // data between its two sends, so keeping a reference would show the last value twice.
        log->push_back(fmt::format("{} {} ({}, {})", gameObject()->name(), kind, e.delta.x, e.delta.y));
    }
};

// Sets the delta alone; the other fields keep their defaults, and a test that depends on the
// button sets it itself.
PointerEventData Drag(Vector2 delta) {
    PointerEventData data;
    data.delta = delta;
    return data;
}

class DragHelpersTest : public engine::testing::EngineTest {
protected:
    // GoogleTest calls this before each test body, so the engine is up before the first object is
    // created.
    void SetUp() override { fx.Boot(); }
    // A target under a parent, each recording what reaches it; the target's recorder on or off.
    GameObject* Target(bool targetHandles) {
        auto* parent = GameObject::Create("parent");
        parent->AddComponent<DragRecorder>()->log = &log;
        auto* target = GameObject::Create("target");
        target->transform()->SetParent(parent->transform());
        auto* recorder = target->AddComponent<DragRecorder>();
        recorder->log = &log;
        // The recorder is switched off rather than left out, so the case also shows that a
        // disabled handler does not count as one that takes drags. The parent's recorder stays on
        // and catches what climbs past the target.
        recorder->SetEnabled(targetHandles);
        return target;
    }
    // GoogleTest builds a new fixture for each test, so this starts empty; only the cases within
    // one test have to clear it.
    std::vector<std::string> log;
};

TEST_F(DragHelpersTest, AForwarderSendsTheHorizontalPartUpTheTargetsHierarchyAndTheVerticalPartToTheTargetAlone) {
    struct Case {
        const char* name;
        bool horizontal, vertical, targetHandles;
        std::vector<std::string> expected;
        Vector2 deltaAfter;
    };
    // With a delta of (30, 40) the forwarder first zeroes y and sends (30, 0), then zeroes x, puts
    // the saved 40 back and sends (0, 40). That last change stays in the event data, which is why
    // deltaAfter is (0, 40) whenever the vertical part is on and (30, 0) when only the horizontal
    // one is.
    const Case cases[] = {
        {"both parts", true, true, true, {"target drag (30, 0)", "target drag (0, 40)"}, {0, 40}},
        // The horizontal part finds the nearest ancestor that takes drags; the vertical part looks no further.
        {"target takes none", true, true, false, {"parent drag (30, 0)"}, {0, 40}},
        {"horizontal only", true, false, true, {"target drag (30, 0)"}, {30, 0}},
        {"vertical only", false, true, true, {"target drag (0, 40)"}, {0, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto* forwarder = GameObject::Create("item")->AddComponent<DragEventForwarder>();
        forwarder->sendHorizontalDrags = c.horizontal;
        forwarder->sendVerticalDrags = c.vertical;
        // Each case gets a new parent and target, so the recorder setting of one case cannot reach
        // the next.
        forwarder->SetDragTarget(Target(c.targetHandles));
        auto data = Drag({30, 40});
        forwarder->OnDrag(data);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(data.delta, c.deltaAfter);
    }
}

TEST_F(DragHelpersTest, AForwarderWithoutATargetAndAListWithoutAnActiveTargetForwardNothing) {
    auto* forwarder = GameObject::Create("item")->AddComponent<DragEventForwarder>();
    auto data = Drag({30, 40});
    // No target was set, so SplitDelta returns before it touches the delta or sends anything.
    forwarder->OnBeginDrag(data);
    EXPECT_TRUE(log.empty());

    struct Case {
        const char* name;
        bool secondActive, warn;
        std::vector<std::string> expected;
        bool warned;
    };
    const Case cases[] = {
        {"all inactive, warning", false, true, {}, true},
        {"all inactive, quiet", false, false, {}, false},
        {"the first active one", true, true, {"second end (30, 0)", "second end (0, 40)"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Without this the warning of the first case would still be found in the second, which
        // expects none.
        fx.ClearLines();
        auto* list = GameObject::Create("list")->AddComponent<DragEventForwarderList>();
        list->warnIfNoTargets = c.warn;
        for (const char* name : {"first", "second"}) {
            auto* target = GameObject::Create(name);
            target->AddComponent<DragRecorder>()->log = &log;
            // The first target is inactive in every case, so the last one shows that the list
            // steps over it instead of giving up. The comparison goes through std::string because
            // name is a plain char pointer.
            target->SetActive(c.secondActive && std::string(name) == "second");
            list->dragTargets.emplace_back(target);
        }
        // Both directions are on by default, so one end notification gives two log lines from the
        // chosen target.
        auto end = Drag({30, 40});
        list->OnEndDrag(end);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(fx.HasLine(engine::LogType::Warning,
                             "No drag targets are active, so no drag events will be forwarded."),
                  c.warned);
    }
}

// A scroll view of 500 x 500 over content 500 wide and 1000 high.
struct ScrollView {
    engine::ScrollRect* scroll;
    engine::RectTransform* content;
};

// The view is always 500 x 500 and the arguments size the content, so a content side above 500
// overflows.
ScrollView MakeScrollView(float contentWidth, float contentHeight) {
    auto* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* view = GameObject::CreateUI("view", canvas->transform());
    view->rectTransform()->SetSizeDelta({500, 500});
    auto* content = GameObject::CreateUI("content", view->transform());
    content->rectTransform()->SetSizeDelta({contentWidth, contentHeight});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content->rectTransform());
    // Keeps the limits at the content's edges out of the measurement, so a drag of 50 can show up
    // as a move of exactly 50.
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    return {scroll, content->rectTransform()};
}

TEST_F(DragHelpersTest, AFlickOfOneDragStepIsReplayedIntoTheScrollViewAndLongerDragsAreLeftAlone) {
    struct Case {
        int steps;
        PointerEventData::InputButton button;
        float moved;
    };
    // Only a count of exactly one step is replayed: two steps leave the counter at 2 and none
    // leaves it at 0. The right button is turned away in OnBeginDrag, so its step is not even
    // counted.
    const Case cases[] = {
        {1, PointerEventData::InputButton::Left, 50},
        {2, PointerEventData::InputButton::Left, 0},
        {0, PointerEventData::InputButton::Left, 0},
        {1, PointerEventData::InputButton::Right, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} steps, button {}", c.steps, static_cast<int>(c.button)));
        auto view = MakeScrollView(500, 1000);
        // No view is assigned; the fixer's Awake takes the ScrollRect from the same object.
        auto* fixer = view.scroll->gameObject()->AddComponent<FastDragFixer>();
        // The test compares a difference, so it does not depend on where the layout first places
        // the content.
        const float before = view.content->anchoredPosition().y;
        // Only the fixer hears the drag: what the view does is the fixer's replay.
        auto data = Drag({0, 0});
        data.button = c.button;
        fixer->OnBeginDrag(data);
        for (int i = 0; i < c.steps; ++i) fixer->OnDrag(data);
        // The steps before carried a delta of zero. The 50 arrives with the end of the drag, and
        // that same event data is what the fixer hands to the view's OnDrag.
        data.delta = {0, 50};
        fixer->OnEndDrag(data);
        EXPECT_FLOAT_EQ(view.content->anchoredPosition().y - before, c.moved);
        // The replay raises the view's dragging flag for one call; left up, the view would go on
        // as if a finger were still down.
        EXPECT_FALSE(view.scroll->isDragging());
        EXPECT_FALSE(fixer->Dragging());
    }
}

TEST_F(DragHelpersTest, AScrollViewScrollsAlongAnAxisOnlyWhileItsContentOverflowsThere) {
    struct Case {
        float width, height;
        bool affectHorizontal, horizontal, vertical;
    };
    const Case cases[] = {
        {500, 1000, true, false, true}, // exactly as wide as the viewport: no horizontal drag
        {501, 500, true, true, false},
        {499, 499, true, false, false},
        {400, 1000, false, true, true}, // the horizontal flag is not this enabler's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}", c.width, c.height));
        auto view = MakeScrollView(c.width, c.height);
        auto* enabler = view.scroll->gameObject()->AddComponent<ScrollRectDragEnabler>();
        enabler->scrollRect = view.scroll;
        enabler->affectHorizontal = c.affectHorizontal;
        // The view already measures 500 x 500, so setting that size alone would change nothing.
        // Going to 500.5 and back makes two real changes and ends at the size the cases are
        // written for.
        view.scroll->gameObject()->rectTransform()->SetSizeDelta({500, 500.5f});
        view.scroll->gameObject()->rectTransform()->SetSizeDelta({500, 500});
        EXPECT_EQ(view.scroll->horizontal, c.horizontal);
        EXPECT_EQ(view.scroll->vertical, c.vertical);
    }
}

TEST_F(DragHelpersTest, SwipesNeedMoreThanTheirFractionOfTheScreen) {
    engine::Screen::SetResolution(1080, 1920);
    struct Case {
        Vector2 moved;
        std::vector<std::string> expected;
    };
    // 432 is 0.4 of the width 1080 and 768 is 0.4 of the height 1920. Landing exactly there is no
    // swipe, one pixel more is. The diagonal passes both limits, 500 over 432 and 800 over 768,
    // and so reports twice.
    const Case cases[] = {
        {{433, 0}, {"right"}},
        {{432, 0}, {}},
        {{-433, 0}, {"left"}},
        {{0, 769}, {"up"}},
        {{0, 768}, {}},
        {{0, -769}, {"down"}},
        {{-500, 800}, {"left", "up"}}, // a diagonal: the horizontal one first
    };
    // One listener serves all cases, so each begin also has to start cleanly after the swipe
    // before it.
    auto* swipe = GameObject::Create("swipe")->AddComponent<SwipeListener>();
    std::vector<std::string> told;
    swipe->swipeLeft += rt::Delegate<>([&] { told.push_back("left"); });
    swipe->swipeRight += rt::Delegate<>([&] { told.push_back("right"); });
    swipe->swipeUp += rt::Delegate<>([&] { told.push_back("up"); });
    swipe->swipeDown += rt::Delegate<>([&] { told.push_back("down"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("({}, {})", c.moved.x, c.moved.y));
        told.clear();
        PointerEventData data;
        // Starting from the middle of the screen keeps each end position on it: the diagonal, for
        // example, ends at (40, 1760).
        data.pressPosition = {540, 960};
        data.position = data.pressPosition + c.moved;
        swipe->OnBeginDrag(data);
        swipe->OnEndDrag(data);
        EXPECT_EQ(told, c.expected);
    }
}

TEST_F(DragHelpersTest, ASwipeThatTakesTooLongIsIgnoredWhenDurationCounts) {
    auto* swipe = GameObject::Create("swipe")->AddComponent<SwipeListener>();
    swipe->thresholdsAreFractionsOfResolution = false;
    swipe->horizontalSwipeThreshold = -100; // the absolute value counts
    swipe->useSwipeDurationThreshold = true;
    int swipes = 0;
    swipe->swipeRight += rt::Delegate<>([&] { ++swipes; });
    PointerEventData data;
    // One more than the threshold of 100, so distance alone would let both swipes through.
    data.position = {101, 0};
    for (int frames : {10, 20}) { // a sixth of a second, then a third
        // The frames pass between begin and end, since that span is the swipe's duration.
        swipe->OnBeginDrag(data);
        fx.Frames(frames);
        swipe->OnEndDrag(data);
    }
    // Both rounds cover the same distance, so a count of 1 means the duration made the difference;
    // the default limit lies between the two times.
    EXPECT_EQ(swipes, 1);
}

TEST_F(DragHelpersTest, PointerEventsRelayAndLogOnlyWhenAsked) {
    auto* relay = GameObject::Create("relay")->AddComponent<PointerEvents>();
    std::vector<std::string> told;
    relay->onPointerDown += rt::Delegate<>([&] { told.push_back("down"); });
    relay->onPointerUp += rt::Delegate<>([&] { told.push_back("up"); });
    relay->onPointerClick += rt::Delegate<>([&] { told.push_back("click"); });
    PointerEventData data;
    relay->OnPointerDown(data);
    // Switched on only after the down event, so that one is relayed without a log line while up
    // and click give both.
    relay->_logging = true;
    relay->OnPointerUp(data);
    relay->OnPointerClick(data);
    EXPECT_EQ(told, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(fx.HasLine(engine::LogType::Log, "PointerEvents::PointerDown()"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "PointerEvents::PointerUp()"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "PointerEvents::PointerClick()"));
}

} // namespace
