/*
 * Turns a scroll rect into a pager whose pages are the children of its content, each as long as
 * the object's own rect along one axis. Init lays them out and stores in _pagePositions where the
 * container must stand to show each page. Buttons, the ToNextVideo event and the end of a drag all
 * lead to LerpToPage, which only sets a target; Update then moves the container there over several
 * frames. The highlighted icon follows the page nearest to the container, and a change of it is
 * announced through OnCurrentPage.
 */
#include "sdk/Scripts/CrossPromotion/ScrollSnapRect.h"

#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotion.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VantorSDK::Scripts::CrossPromotion {

using engine::Vector2;
using Logging::ULog;

namespace {
float SqrDistance(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

void ScrollSnapRect::Start() { Init(); }

void ScrollSnapRect::OnEnable() {
    CrossPromotion::ToNextVideo->Add(rt::Delegate<>::Member<&ScrollSnapRect::NextScreen>(this));
}

void ScrollSnapRect::OnDisable() {
    CrossPromotion::ToNextVideo->Remove(rt::Delegate<>::Member<&ScrollSnapRect::NextScreen>(this));
    _initialized = false;
}

Vector2 ScrollSnapRect::ContentPosition() const { return _container ? _container->anchoredPosition() : Vector2{0, 0}; }

void ScrollSnapRect::Init() {
    _scrollRectComponent = gameObject()->GetComponent<engine::ScrollRect>();
    _scrollRectRect = dynamic_cast<engine::RectTransform*>(transform());
    _container = _scrollRectComponent ? _scrollRectComponent->content() : nullptr;
    _pageCount = _container ? _container->childCount() : 0;
    if (_pageCount == 0) {
        ULog::Log("ScrollSnapRect: Init() - no children in container");
        return;
    }
    const bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
    if (h == v)
        ULog::LogWarning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    // Vertical only when it is the sole direction enabled; with both on or both off the pager runs
    // horizontally.
    _horizontal = !(v && !h);
    _lerp = false;
    // The order matters: SetPage reads the positions stored here, and SetPageSelection needs the
    // images and the reset index from InitPageSelection.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    SetPageSelection(startingPage);
    BindButton(nextButton, &ScrollSnapRect::NextScreen);
    BindButton(prevButton, &ScrollSnapRect::PreviousScreen);
    ULog::Log("Page count: " + std::to_string(_pageCount));
    _initialized = true;
}

void ScrollSnapRect::BindButton(const engine::Ref<engine::GameObject>& object, void (ScrollSnapRect::*turn)()) {
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // One binding per button however often Init runs: the delegate's identity is the pager and the turn.
    const bool next = turn == &ScrollSnapRect::NextScreen;
    // Member takes the method as a template argument, so the runtime pointer can only choose
    // between these two delegates.
    auto binding = next ? rt::Delegate<>::Member<&ScrollSnapRect::NextScreen>(this)
                        : rt::Delegate<>::Member<&ScrollSnapRect::PreviousScreen>(this);
    button->onClick -= binding;
    button->onClick += binding;
}

void ScrollSnapRect::SetPagePositions() {
    const engine::Rect view = _scrollRectRect ? _scrollRectRect->rect() : engine::Rect{};
    const int size = static_cast<int>(_horizontal ? view.width : view.height);
    // A drag of a full page or more is not treated as a fast swipe; OnEndDrag compares with this
    // limit.
    _fastSwipeThresholdMaxLimit = size;
    const int extent = size * _pageCount;
    const int width = _horizontal ? extent : 0, height = _horizontal ? 0 : extent;
    _container->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
    _container->SetAnchoredPosition({static_cast<float>(width / 2), static_cast<float>(height / 2)});
    _pagePositions.clear();
    // Three horizontal pages of size 300 give an extent of 900 and child positions of -300, 0 and
    // 300. The container moves the opposite way to centre a child, so 300, 0 and -300 are stored.
    // Vertically the signs are reversed, which puts the first page at the top.
    for (int i = 0; i < _pageCount; ++i) {
        Vector2 position = _horizontal ? Vector2{static_cast<float>(i * size - width / 2 + size / 2), 0}
                                       : Vector2{0, static_cast<float>(-(i * size - height / 2 + size / 2))};
        _container->GetChild(i)->SetLocalPosition({position.x, position.y, 0});
        _pagePositions.push_back({-position.x, -position.y});
    }
}

void ScrollSnapRect::SetPage(int page) {
    // Needs at least one page, since std::clamp is undefined when the upper bound is below the
    // lower one; Init returns earlier for an empty container.
    page = std::clamp(page, 0, _pageCount - 1);
    _container->SetAnchoredPosition(_pagePositions[static_cast<size_t>(page)]);
    _currentPage = page;
}

void ScrollSnapRect::LerpToPage(int page) {
    // Logged before the clamp: going back from page 0 of 3 logs page 3 and moves to page 2.
    ULog::Log("Go to page " + std::to_string(page));
    page = std::clamp(page, 0, _pageCount - 1);
    _lerpTo = _pagePositions[static_cast<size_t>(page)];
    _lerp = true;
    // Set before the glide arrives, so two quick NextScreen calls from page 0 of 3 end on page 2.
    _currentPage = page;
}

void ScrollSnapRect::NextScreen() {
    if (_pageCount == 0) return;
    // Wraps around: after page 2 of 3 comes page 0.
    const int next = _currentPage + 1 < _pageCount ? _currentPage + 1 : 0;
    ULog::Log("NextScreen: page " + std::to_string(_currentPage) + " of " + std::to_string(_pageCount) + ", next " +
              std::to_string(next));
    LerpToPage(next);
}

void ScrollSnapRect::PreviousScreen() {
    if (_pageCount == 0) return;
    // Below the first page the clamp turns pageCount into the last page.
    LerpToPage(_currentPage - 1 >= 0 ? _currentPage - 1 : _pageCount);
}

void ScrollSnapRect::Update() {
    if (!_initialized || !_lerp) return;
    // Limiting t to 1 stops a long frame from overshooting: a rate of 10 over 0.5 s would give 5,
    // but lands exactly on the target.
    const float t = std::clamp(decelerationRate * engine::Time::deltaTime(), 0.0f, 1.0f);
    const Vector2 now = ContentPosition();
    _container->SetAnchoredPosition({now.x + (_lerpTo.x - now.x) * t, now.y + (_lerpTo.y - now.y) * t});
    // The distance is squared, so 0.25 means half a unit. Each step covers only a fraction of what
    // is left, so the last bit is closed by a jump.
    if (SqrDistance(ContentPosition(), _lerpTo) < 0.25f) {
        ULog::Log("lerpTo (" + std::to_string(_lerpTo.x) + ", " + std::to_string(_lerpTo.y) + ")");
        _container->SetAnchoredPosition(_lerpTo);
        _lerp = false;
        // Keeps leftover scroll velocity from carrying the content off the page.
        if (_scrollRectComponent) _scrollRectComponent->StopMovement();
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

int ScrollSnapRect::GetNearestPage() const {
    const Vector2 at = ContentPosition();
    int nearest = _currentPage;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        const float distance = SqrDistance(at, _pagePositions[i]);
        // Strictly less, so between two equally near pages the lower index wins; with no positions
        // the current page is returned.
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapRect::OnBeginDrag(engine::PointerEventData&) {
    // Stops a running glide, which would otherwise pull the content away from the drag in Update.
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag(engine::PointerEventData&) {
    // Start time and position are taken at the first drag event after OnBeginDrag. Unscaled time
    // keeps the swipe limit independent of the time scale.
    if (!_dragging) {
        _dragging = true;
        _timeStamp = engine::Time::unscaledTime();
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::OnEndDrag(engine::PointerEventData&) {
    if (_pageCount == 0 || !_container) {
        _dragging = false;
        return;
    }
    const Vector2 at = ContentPosition();
    // Positive means forward on both axes. Content dragged left from 0 to -80 gives 80, and
    // content dragged up from 0 to 80 gives 80 as well, so both lead to NextScreen.
    const float d = _horizontal ? _startPosition.x - at.x : -(_startPosition.y - at.y);
    const float elapsed = engine::Time::unscaledTime() - _timeStamp;
    const float distance = std::fabs(d);
    if (elapsed < fastSwipeThresholdTime && static_cast<float>(fastSwipeThresholdDistance) < distance &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (d > 0)
            NextScreen();
        else
            PreviousScreen();
    } else {
        // Slow, very short or very long drags settle on whichever page is closest.
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

void ScrollSnapRect::InitPageSelection() {
    _showPageSelection = unselectedPage && selectedPage;
    _pageSelectionImages.clear();
    if (!_showPageSelection) return;
    if (!pageSelectionIcons || pageSelectionIcons->childCount() != _pageCount) {
        ULog::LogWarning("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
        return;
    }
    // No icon is highlighted yet, so the next SetPageSelection passes its change test and has no
    // old icon to reset.
    _previousPageSelectionIndex = -1;
    for (int i = 0; i < pageSelectionIcons->childCount(); ++i) {
        engine::Transform* icon = pageSelectionIcons->GetChild(i);
        auto* image = icon->gameObject()->GetComponent<engine::Image>();
        if (!image) ULog::LogWarning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
        // Added even when null, so that index i in the list stays the icon of page i.
        _pageSelectionImages.emplace_back(image);
        icon->SetLocalScale({1, 1, 1});
    }
}

void ScrollSnapRect::SetPageSelection(int page) {
    // Update and OnDrag call this repeatedly; only a real change goes further.
    if (page == _previousPageSelectionIndex) return;
    // An icon without an image is skipped; the highlight still moves and is announced.
    auto set = [&](int index, engine::Sprite* sprite) {
        if (index < 0 || index >= static_cast<int>(_pageSelectionImages.size())) return;
        if (auto& image = _pageSelectionImages[static_cast<size_t>(index)]) {
            image->SetSprite(sprite);
            image->SetNativeSize();
        }
    };
    // Without page icons nothing below runs, so OnCurrentPage is not raised either.
    if (!_showPageSelection) return;
    if (_previousPageSelectionIndex >= 0) set(_previousPageSelectionIndex, unselectedPage.Get());
    set(page, selectedPage.Get());
    _previousPageSelectionIndex = page;
    // Raised after the index is stored, so a handler that selects the same page again returns at
    // once.
    OnCurrentPage->Raise(page);
}

} // namespace VantorSDK::Scripts::CrossPromotion
