#pragma once
// A snapping page scroller over a scroll view whose content holds the pages as its children: a short fast
// swipe turns one page, any other drag snaps to the nearest page, the previous and next buttons turn pages
// with wrap-around, and the page icons (when both icon sprites are set and there is one icon per page)
// show the highlighted page, raising OnCurrentPage whenever it changes. The end of a promotion video
// turns to the next page (CrossPromotion::ToNextVideo) while the pager is enabled. Main thread only.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/RunStatic.h"
#include "engine/input/EventHandlers.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <vector>

namespace VantorSDK::Scripts::CrossPromotion {

class ScrollSnapRect : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    // Raised with the page whose icon is highlighted now.
    static inline engine::RunStatic<rt::Event<int>> OnCurrentPage{engine::kPrepared, &General::WithEmptyHandler};

    // --- editor-set ---
    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10;
    engine::Ref<engine::GameObject> prevButton;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::Sprite> unselectedPage;
    engine::Ref<engine::Sprite> selectedPage;
    engine::Ref<engine::Transform> pageSelectionIcons;

    // --- state ---
    int pageCount() const { return _pageCount; }
    int currentPage() const { return _currentPage; }
    bool initialized() const { return _initialized; }
    bool horizontal() const { return _horizontal; }
    bool snapping() const { return _lerp; }
    const std::vector<engine::Vector2>& pagePositions() const { return _pagePositions; }

    // Takes the pages from the scroll view's content; called at start and by the carousel after each build.
    void Init();
    void NextScreen();
    void PreviousScreen();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    void SetPagePositions();
    void SetPage(int page);
    void LerpToPage(int page);
    void InitPageSelection();
    void SetPageSelection(int page);
    int GetNearestPage() const;
    engine::Vector2 ContentPosition() const;
    void BindButton(const engine::Ref<engine::GameObject>& button, void (ScrollSnapRect::*turn)());

    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vector2 _lerpTo;
    std::vector<engine::Vector2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0;
    engine::Vector2 _startPosition;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Ref<engine::Image>> _pageSelectionImages;
    int _fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::RectTransform> _scrollRectRect;
    engine::Ref<engine::RectTransform> _container;
    bool _horizontal = true;
    bool _initialized = false;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::ScrollSnapRect, "VantorSDK.Scripts.CrossPromotion.ScrollSnapRect")
