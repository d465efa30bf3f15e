/*
 * Builds pagers in code, moves them by the page-turn methods and by simulated drags, and checks
 * the current page, the content's resting position and the pages announced. Pager makes the scroll
 * view, its pages and its icons while the view is inactive, then activates it and runs one frame
 * so that Init sees the finished setup. Tests then call Settle, because a page turn glides over
 * several frames and the position is exact only once snapping() is false. With three pages of
 * 1000, the content rests at 1000, 0 and -1000 for pages 0, 1 and 2.
 */
#include "sdk/Scripts/CrossPromotion/ScrollSnapRect.h"

#include "engine/GameObject.h"
#include "engine/input/DragGesture.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::CrossPromotion::ScrollSnapRect;
using engine::testing::FramesFor;

namespace {

// A pager over `pages` pages of a 1000 × 600 scroll view, with one icon per page unless told otherwise.
class ScrollSnapRectTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }

    // A negative `icons` means one icon per page; passing another number creates the mismatch that
    // turns the page selection off.
    ScrollSnapRect* Pager(int pages, bool horizontal = true, int icons = -1, int startingPage = 0) {
        auto* view = engine::GameObject::CreateUI("Scroll View");
        // Kept inactive until every field is set, as startingPage, the icons and the sprites are
        // read when the pager initialises.
        view->SetActive(false);
        dynamic_cast<engine::RectTransform*>(view->transform())->SetSizeDelta({1000, 600});
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        auto* content = engine::GameObject::CreateUI("Content", view->transform());
        scroll->SetContent(dynamic_cast<engine::RectTransform*>(content->transform()));
        for (int i = 0; i < pages; ++i) engine::GameObject::CreateUI("Page " + std::to_string(i), content->transform());
        auto* pager = view->AddComponent<ScrollSnapRect>();
        pager->startingPage = startingPage;
        auto* markers = engine::GameObject::CreateUI("Markers", view->transform());
        for (int i = 0; i < (icons < 0 ? pages : icons); ++i)
            engine::GameObject::CreateUI("Icon", markers->transform())->AddComponent<engine::Image>();
        pager->pageSelectionIcons = markers->transform();
        pager->selectedPage = engine::SpriteCatalog::Get("selected");
        pager->unselectedPage = engine::SpriteCatalog::Get("unselected");
        // Subscribed before activation, so the page highlighted by Init is recorded as the first
        // entry of pagesRaised.
        subscription = ScrollSnapRect::OnCurrentPage->Subscribe(rt::Delegate<int>([this](int page) { pagesRaised.push_back(page); }));
        view->SetActive(true);
        fx.Frame(); // Start: Init
        _content = dynamic_cast<engine::RectTransform*>(content->transform());
        return pager;
    }
    float ContentX() const { return _content->anchoredPosition().x; }
    void Settle(ScrollSnapRect* pager) { fx.RunUntil([&] { return !pager->snapping(); }); }
    // A drag of dx units over `seconds` of game time, as the event system hands it over.
    void Drag(ScrollSnapRect* pager, float dx, double seconds) {
        // The frames run between the two moves, so `seconds` is the time the swipe appears to
        // take, and the whole distance arrives in the last move just before the release.
        engine::DragGesture drag(pager->gameObject());
        drag.Begin();
        drag.Move({0, 0});
        fx.Frames(FramesFor(seconds));
        drag.Move({dx, 0});
        drag.End();
        Settle(pager);
    }

    std::vector<int> pagesRaised;
    rt::Subscription subscription;
    engine::Ref<engine::RectTransform> _content;
};

// Starts on the last page, so one step forward wraps to page 0 and one step back wraps to page 2.
TEST_F(ScrollSnapRectTest, TheButtonsWrapAroundAndEveryPageTurnSnapsOntoItsPage) {
    auto* pager = Pager(3, true, -1, 2);
    ASSERT_TRUE(pager->initialized());
    EXPECT_EQ(pager->currentPage(), 2);
    pager->NextScreen();
    Settle(pager);
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_EQ(ContentX(), 1000);
    pager->PreviousScreen();
    Settle(pager);
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_EQ(ContentX(), -1000);
    // The 2 comes from Init. The wrap to page 0 glides from -1000 to 1000 past page 1, giving 1
    // and 0, and the way back gives 1 and 2.
    EXPECT_EQ(pagesRaised, (std::vector<int>{2, 1, 0, 1, 2})) << "the highlight follows the content across the pages";
}

// The default limits apply: under 0.3 s and over 100 units. A drag of 150 in 0.2 s meets both;
// over 0.5 s it is too slow, and 150 is well short of half a page, so it returns. The 1600 drag
// starts at 1000 and ends near -600, which is 400 from page 2 and 600 from page 1.
TEST_F(ScrollSnapRectTest, AShortFastSwipeTurnsOnePageAndAnyOtherDragSnapsToTheNearest) {
    struct Case {
        const char* name;
        int from;
        float dx;
        double seconds;
        int to;
    };
    const Case cases[] = {
        {"150 towards the next page in 0.2 s turns", 1, -150, 0.2, 2},
        {"150 towards the previous page in 0.2 s turns", 1, 150, 0.2, 0},
        {"the same drag over 0.5 s snaps back", 1, -150, 0.5, 1},
        {"exactly 100 is no fast swipe", 1, -100, 0.2, 1},
        {"longer than a page snaps to the nearest even when fast", 0, -1600, 0.2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pager = Pager(3, true, -1, c.from);
        Drag(pager, c.dx, c.seconds);
        EXPECT_EQ(pager->currentPage(), c.to);
        EXPECT_EQ(ContentX(), pager->pagePositions()[static_cast<size_t>(c.to)].x);
        // Each case builds its own pager, so the previous one is removed at once rather than left
        // in the scene.
        engine::Object::DestroyImmediate(pager->gameObject());
    }
}

// Content and pages move in opposite senses: to show a page, the content shifts by the negative of
// that page's local position. Horizontally, page 0 lies at x = -1000 and needs the content at
// 1000; vertically it lies at y = 600 and needs the content at -600.
TEST_F(ScrollSnapRectTest, PagesArePlacedAlongTheScrollDirection) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        auto* pager = Pager(3, horizontal);
        const float size = horizontal ? 1000 : 600;
        std::vector<engine::Vector2> expected;
        for (int i = 0; i < 3; ++i) {
            auto* page = _content->GetChild(i);
            const float along = (1 - i) * size; // the content's position that shows page i
            expected.push_back(horizontal ? engine::Vector2{along, 0} : engine::Vector2{0, -along});
            EXPECT_EQ(page->localPosition().x, -expected.back().x);
            EXPECT_EQ(page->localPosition().y, -expected.back().y);
        }
        EXPECT_EQ(pager->pagePositions(), expected);
        // Only the scrolling axis is sized, to three pages: 3 × 1000 or 3 × 600. The other axis
        // stays 0.
        EXPECT_EQ(_content->sizeDelta(), horizontal ? engine::Vector2(3000, 0) : engine::Vector2(0, 1800));
        engine::Object::DestroyImmediate(pager->gameObject());
    }
}

// Two icons for three pages give a warning and no announcements, though NextScreen still runs.
// With matching icons, page 0 is announced once by Init and not again when a slow 50-unit drag
// falls back onto it. A pager without pages logs a line and stays uninitialised.
TEST_F(ScrollSnapRectTest, IconsMiscountedShowNoSelectionAndAPageHighlightedAgainIsNotAnnouncedAgain) {
    auto* miscounted = Pager(3, true, 2);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "Different count of pages and selection icons - will not show page selection"));
    miscounted->NextScreen();
    Settle(miscounted);
    EXPECT_TRUE(pagesRaised.empty());
    engine::Object::DestroyImmediate(miscounted->gameObject());

    auto* pager = Pager(3);
    Drag(pager, -50, 0.5); // back onto page 0
    EXPECT_EQ(pagesRaised, std::vector<int>{0});
    auto* empty = Pager(0);
    EXPECT_FALSE(empty->initialized());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "ScrollSnapRect: Init() - no children in container"));
}

} // namespace
