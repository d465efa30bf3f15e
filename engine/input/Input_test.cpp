/*
 * Runs queued input through a booted engine and checks what reaches a board piece with a collider
 * and the panels of a canvas. Both kinds of receiver write to g_log, so the tests can compare the
 * order of notifications across the two paths. As the input step applies one action per frame, the
 * number of frames run after queuing decides how much has happened; a tap needs two.
 */
#include "engine/input/Input.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/input/MouseEvents.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Shared by all receivers and cleared in SetUp, since a global outlives the single test.
std::vector<std::string> g_log;

// A board piece as the puzzle's items take taps: refused while the pointer is over the interface.
class Piece : public Component, public MouseEventHandler {
public:
    void OnMouseDown() override {
        bool overUi = EventSystem::current() && EventSystem::current()->IsPointerOverGameObject();
        // The frame number shows when the press arrived. Tests that don't care about it cut the
        // text at the '@'.
        g_log.push_back(name() + (overUi ? " refused" : " down") + "@" + std::to_string(Time::frameCount()));
    }
    void OnMouseUp() override { g_log.push_back(name() + " up"); }
    void OnMouseUpAsButton() override { g_log.push_back(name() + " clicked"); }
};

// Takes press, click and drag together, so one object is both the press target and the drag
// target. It therefore gets its pointer up at the end of a drag and not at the beginning.
class Panel : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
              public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { g_log.push_back(name() + " pointer down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(name() + " pointer up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + " click"); }
    void OnBeginDrag(PointerEventData&) override { g_log.push_back(name() + " begin drag"); }
    // Logs the horizontal delta of the step as a whole number, which keeps the expected strings
    // simple.
    void OnDrag(PointerEventData& e) override { g_log.push_back(name() + " drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { g_log.push_back(name() + " end drag"); }
};

class InputTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        g_log.clear();
        fx.Boot();
        // An orthographic size of 10 is half the view's height, so 20 units span 2000 pixels.
        Screen::SetResolution(1000, 2000);
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        // Centred on the origin, so the piece at (0, 0) appears at the screen's centre, (500,
        // 1000).
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(10); // 1 unit = 100 pixels
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* canvasObject = GameObject::CreateUI("Canvas");
        // The canvas covers nothing by itself: without an image from Cover there is no raycast
        // target, and taps reach the piece.
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        canvas = canvasObject;
        piece = GameObject::Create("piece");
        piece->AddComponent<BoxCollider2D>();
        piece->AddComponent<Piece>();
    }
    // An image covering the screen rectangle from (x, y) of size (w, h).
    Image* Cover(const char* name, Rect screen) {
        auto* go = GameObject::CreateUI(name, canvas->transform());
        auto* rect = go->rectTransform();
        // Anchors and pivot all at the lower left corner make the anchored position and the size
        // delta equal to the screen rectangle in pixels.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(screen.size());
        rect->SetAnchoredPosition(screen.position());
        go->AddComponent<Panel>();
        return go->AddComponent<Image>();
    }
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    GameObject* piece = nullptr;
};

TEST_F(InputTest, ATapOnAColliderReachesItsComponentsAsDownUpAndClick) {
    // Slightly off the piece's centre, at pixel (520, 1030), to show that the collider is hit as
    // an area.
    Input::QueueWorldTap({0.2f, 0.3f, 0});
    // Press, release and one idle frame, which would reveal a notification sent twice.
    fx.Frames(3);
    Input::QueueTap({900, 1900}); // off the piece
    fx.Frames(3);
    // The second tap, 4 units right of and 9 above the centre, must add nothing.
    EXPECT_THAT(g_log, ElementsAre("piece down@1", "piece up", "piece clicked"));
    EXPECT_FALSE(Input::HasQueuedInput());
}

TEST_F(InputTest, ATapOverAnActiveRaycastTargetIsRefusedByTheBoard) {
    // The piece's centre is the screen's centre (500, 1000); the cover sits over it.
    auto* cover = Cover("cover", {400, 900, 200, 200});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string expected;
    };
    // Starts out blocking raycasts like the plain cover; one case below turns that off.
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    const std::vector<Case> cases = {
        {"active target", [] {}, "piece refused"},
        {"not a raycast target", [&] { cover->raycastTarget = false; }, "piece down"},
        {"image disabled", [&] { cover->SetEnabled(false); }, "piece down"},
        {"group lets raycasts through", [&] { group->blocksRaycasts = false; }, "piece down"},
        {"object inactive", [&] { cover->gameObject()->SetActive(false); }, "piece down"},
    };
    // The cases change the same cover, so each round first restores all four settings. Otherwise a
    // disabled image from one case would decide the next.
    for (const auto& c : cases) {
        cover->raycastTarget = true;
        cover->SetEnabled(true);
        group->blocksRaycasts = true;
        cover->gameObject()->SetActive(true);
        c.arrange();
        // Drops what the previous case logged, so the first entry belongs to this tap.
        g_log.clear();
        Input::QueueTap({500, 1000});
        fx.Frames(2);
        // Has to stop the test here, as the next line reads the first entry.
        ASSERT_FALSE(g_log.empty()) << c.name;
        // The piece's entry comes first because the mouse events are sent in the input step, ahead
        // of the event system's update that notifies the cover. The frame number differs from case
        // to case and is cut off.
        EXPECT_EQ(g_log.front().substr(0, g_log.front().find('@')), c.expected) << c.name;
    }
}

TEST_F(InputTest, TheEventSystemSendsPressClickAndDragToTheFrontmostTarget) {
    Cover("back", {0, 0, 1000, 2000});
    // Created after the other panel, so it is the later sibling and has the greater depth where
    // the two overlap.
    Cover("front", {0, 0, 500, 500});
    // Lies inside both panels; only the front one may be notified.
    Input::QueueTap({100, 100});
    fx.Frames(2);
    EXPECT_THAT(g_log, ElementsAre("front pointer down", "front pointer up", "front click"));

    g_log.clear();
    // Outside the front panel's 500 by 500 pixels, so the back one takes this press.
    Input::QueuePointerDown({700, 700});
    Input::QueuePointerMove({705, 700}); // under the drag threshold
    // Now 30 pixels from the press, which passes the threshold of 10. The drag begins and reports
    // this frame's step, 730 - 705 = 25; the 5 pixels moved before are not made up.
    Input::QueuePointerMove({730, 700});
    Input::QueuePointerMove({760, 700});
    Input::QueuePointerUp();
    // Five actions take five frames, and the sixth is idle.
    fx.Frames(6);
    // There is no click although the release is over the pressed panel, because the drag has
    // cancelled it.
    EXPECT_THAT(g_log, ElementsAre("back pointer down", "back begin drag", "back drag 25", "back drag 30",
                                   "back pointer up", "back end drag"));
}

// A part of the interface lifted above a cover while the game runs: a canvas with its own sorting and a
// raycaster added to it, then taken away again.
TEST_F(InputTest, ACanvasAndRaycasterAddedAtRunTimeLiftTheirGraphicsAboveACoverUntilRemoved) {
    SortingLayer::Define("Above");
    auto* button = Cover("button", {0, 0, 200, 200})->gameObject();
    // A later sibling of the button over the whole screen, so it wins as long as both sort with
    // the root canvas.
    Cover("cover", {0, 0, 1000, 2000});
    auto tapped = [&] {
        g_log.clear();
        Input::QueueTap({100, 100});
        fx.Frames(2);
        // A click is the last thing a tap sends, so the last entry names the object that was
        // clicked.
        return g_log.empty() ? std::string() : g_log.back();
    };
    EXPECT_EQ(tapped(), "cover click");
    auto* lifted = button->AddComponent<Canvas>();
    lifted->SetOverrideSorting(true);
    // The higher layer is compared before depth and module order, so it lifts the button over the
    // cover whichever raycaster finds it.
    lifted->SetSortingLayerName("Above");
    auto* own = button->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(tapped(), "button click");
    // Without its raycaster the root's raycaster finds it again, still sorted by its canvas.
    Object::DestroyImmediate(own);
    EXPECT_EQ(tapped(), "button click");
    Object::DestroyImmediate(lifted);
    // With its canvas gone the button sorts with the root canvas again, and sibling order decides.
    EXPECT_EQ(tapped(), "cover click");
    // Added again after removal, it works as before.
    button->AddComponent<Canvas>()->SetOverrideSorting(true);
    button->GetComponent<Canvas>()->SetSortingLayerName("Above");
    button->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(tapped(), "button click");
}

TEST_F(InputTest, MouseTouchesAndKeysKeepTheirFrameState) {
    Input::QueuePointerDown({10, 20});
    Input::QueuePointerUp();
    // Makes four queued actions with the two above, hence the four single frames below: pointer
    // down, pointer up, key down, key up.
    Input::QueueKeyPress(KeyCode::Escape);
    fx.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    fx.Frame();
    // The down state lasts one frame only, while the touch remains listed once more with its Ended
    // phase.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // This update removes the released pointer and applies the key press, which shows that
    // pointers and keys share one queue.
    fx.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    fx.Frame();
    // In the frame of the release the key counts as up already and is no longer held.
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_THROW(Input::GetTouch(0), rt::ArgumentOutOfRangeException);
}

TEST_F(InputTest, TheMotionSensorHoldsWhatWasSetForTheRunOnly) {
    EXPECT_FALSE(Input::gyroSupported()); // a host has no gyroscope
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, 0));
    Input::SetGyroSupported(true);
    Input::SetAcceleration({0, -1, 0});
    // Sensor values are not per-frame state, so further updates must leave them alone.
    fx.Frames(2);
    EXPECT_TRUE(Input::gyroSupported());
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
    // A new run gets a fresh input state, which brings both values back to their defaults.
    fx.Restart();
    EXPECT_FALSE(Input::gyroSupported());
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, 0));
}

} // namespace
