/*
 * Builds the cross-promotion object trees in code and registers each builder under a template
 * name, so that they can be instantiated like prefabs. The builders create objects, add components
 * and wire their references; larger pieces hold the names of smaller templates instead of building
 * them. The carousel thus names the slide and marker, the polaroid slot its card, and the panel
 * its banners and groups. Those names must be registered by the time the components instantiate
 * them, so the registration covers the whole set.
 */
#include "sdk/Scripts/CrossPromotion/CrossPromotionTemplate.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "platform/video/VideoPlayer.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotion.h"
#include "sdk/Scripts/CrossPromotion/Banner.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionContainer.h"
#include "sdk/Scripts/CrossPromotion/Polaroid.h"
#include "sdk/Scripts/CrossPromotion/PolaroidAd.h"
#include "sdk/Scripts/CrossPromotion/ScrollSnapRect.h"
#include "sdk/Scripts/CrossPromotion/Slide.h"
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"

namespace VantorSDK::Scripts::CrossPromotion {

namespace {

// Makes a UI child under parent, which must not be null. Passing false for active gives a part
// that something else switches on later.
engine::GameObject* Object(const char* name, engine::GameObject* parent, bool active = true) {
    auto* object = engine::GameObject::CreateUI(name, parent->transform());
    object->SetActive(active);
    return object;
}

engine::GameObject* BuildCarousel(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Cross Promotion", parent);
    root->SetActive(false); // the references are in place before the slot wakes
    auto* slot = root->AddComponent<CrossPromotionContainer>();
    // Only this child is switched on and off. The slot component sits on the root above it, so
    // hiding the carousel does not switch off the object that runs the wait.
    auto* carousel = Object("Carousel", root, false);
    slot->container = carousel;
    auto* view = Object("Scroll View", carousel);
    // BuildSlide uses the same width and height, so one slide fills the view. A change to the size
    // has to reach both places; the width does so through kPageWidth, the height is written twice.
    dynamic_cast<engine::RectTransform*>(view->transform())->SetSizeDelta({kPageWidth, 600});
    auto* scrollView = view->AddComponent<engine::ScrollRect>();
    scrollView->vertical = false;
    auto* content = Object("Content", view);
    scrollView->SetContent(dynamic_cast<engine::RectTransform*>(content->transform()));
    auto* markers = Object("Page Markers", carousel);
    // The pager shares the scroll view's object and gets the markers' parent, not the markers,
    // because those are made later, one for each slide.
    auto* pager = view->AddComponent<ScrollSnapRect>();
    pager->pageSelectionIcons = markers->transform();
    pager->selectedPage = engine::SpriteCatalog::Get(kSelectedPageSprite);
    pager->unselectedPage = engine::SpriteCatalog::Get(kUnselectedPageSprite);
    auto* previous = Object("Previous", carousel);
    previous->AddComponent<engine::Button>();
    pager->prevButton = previous;
    auto* next = Object("Next", carousel);
    next->AddComponent<engine::Button>();
    pager->nextButton = next;
    // This component sits on the scroll content because the slides become children of its own
    // object, which is what the scroll view moves.
    auto* promotion = content->AddComponent<CrossPromotion>();
    promotion->markerContainer = markers;
    // These are template names, looked up when the slides and markers are made, so the order of
    // registration among the templates does not matter.
    promotion->slideTemplate = kSlideTemplate;
    promotion->markerTemplate = kPageMarkerTemplate;
    promotion->backdrop = Object("Backdrop", carousel, false);
    promotion->scroll = pager;
    // The slot wakes now with container set. "Carousel" beneath it is still inactive and stays so
    // until the slot shows it.
    root->SetActive(true);
    return root;
}

engine::GameObject* BuildSlide(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Slide", parent);
    dynamic_cast<engine::RectTransform*>(root->transform())->SetSizeDelta({kPageWidth, 600});
    auto* slide = root->AddComponent<Slide>();
    // The player draws into a texture and the "Video" child's image displays that texture, so the
    // slide needs both parts.
    slide->videoPlayer = root->AddComponent<platform::video::VideoPlayer>();
    slide->rawImage = Object("Video", root)->AddComponent<engine::RawImage>();
    auto* button = Object("Slide Button", root);
    slide->slideButton = button->AddComponent<engine::Button>();
    slide->label = Object("Label", button)->AddComponent<engine::TextLabel>();
    return root;
}

// A marker starts with the unselected look; the pager holds both sprites.
engine::GameObject* BuildMarker(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Page Marker", parent);
    root->AddComponent<engine::Image>()->SetSprite(engine::SpriteCatalog::Get(kUnselectedPageSprite));
    return root;
}

engine::GameObject* BuildPolaroidAd(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Polaroid Ad", parent);
    // The slot holds only the card's name, so building it creates no video player.
    root->AddComponent<PolaroidAd>()->polaroidTemplate = kPolaroidTemplate;
    return root;
}

engine::GameObject* BuildPolaroid(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Polaroid", parent);
    root->SetActive(false); // the references are in place before the card wakes
    auto* card = root->AddComponent<Polaroid>();
    card->videoPlayer = root->AddComponent<platform::video::VideoPlayer>();
    card->rawImage = Object("Video", root)->AddComponent<engine::RawImage>();
    card->top = Object("Top Text", root)->AddComponent<engine::TextLabel>();
    card->bottomLeft = Object("Bottom Left Text", root)->AddComponent<engine::TextLabel>();
    card->bottomRight = Object("Bottom Right Text", root)->AddComponent<engine::TextLabel>();
    // The button is on the card's root, not on a child as in the slide, so it belongs to the card
    // as a whole.
    card->button = root->AddComponent<engine::Button>();
    root->SetActive(true);
    return root;
}

// Left inactive: the dashboard switches the panel on once it sets up cross promotion.
engine::GameObject* BuildMoreGamesPanel(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("More Games Panel", parent);
    // This also lets the handler's references be filled before it wakes. Unlike the carousel and
    // the polaroid, the panel is not switched on again at the end.
    root->SetActive(false);
    auto* handler = root->AddComponent<VantorGamesHandler>();
    // The name comes from a constant in Banner, so both places agree on what the window is called;
    // a literal here could drift apart from it.
    auto* window = Object(Banner::kMoreGamesWindow, root, false);
    auto* button = Object("More Vantor Games Button", root);
    // The button opens the window first; the handler adds its pop when it wakes.
    button->AddComponent<engine::Button>()->onClick += rt::Delegate<>(
        [window = engine::Ref<engine::GameObject>(window)] {
            // The reference is tested at the click, which may come long after the panel was built.
            if (window) window->SetActive(true);
        },
        "Open More Vantor Games");
    handler->moreVantorGamesButton = button;
    // The groups' parent lies inside the window, so the banners stay hidden until the window is
    // opened.
    handler->vantorGamesContainer = Object("Banner Groups", window);
    handler->topBannerTemplate = kTopBannerTemplate;
    handler->smallBannerTemplate = kSmallBannerTemplate;
    handler->topGroupTemplate = kTopGroupTemplate;
    handler->smallGroupTemplate = kSmallGroupTemplate;
    return root;
}

// Top and small banners share this one structure and differ here only in the object's name.
engine::GameObject* BuildBanner(engine::Transform* parent, const char* name) {
    auto* root = engine::GameObject::CreateUI(name, parent);
    auto* banner = root->AddComponent<Banner>();
    banner->bannerImg = root->AddComponent<engine::Image>();
    auto* button = Object("Banner Button", root);
    banner->bannerBtn = button->AddComponent<engine::Button>();
    banner->bannerBtnLabel = Object("Label", button)->AddComponent<engine::TextLabel>();
    return root;
}

} // namespace

void RegisterCrossPromotionTemplates() {
    engine::Prefab::Register(kMoreGamesPanelTemplate, &BuildMoreGamesPanel);
    // BuildBanner takes a name besides the parent, so a small lambda supplies it; the builders
    // that need only a parent are passed directly.
    engine::Prefab::Register(kTopBannerTemplate, [](engine::Transform* parent) { return BuildBanner(parent, "Top Banner"); });
    engine::Prefab::Register(kSmallBannerTemplate, [](engine::Transform* parent) { return BuildBanner(parent, "Small Banner"); });
    // A group is a bare UI object without components of its own.
    engine::Prefab::Register(kTopGroupTemplate, [](engine::Transform* parent) { return engine::GameObject::CreateUI("Top Group", parent); });
    engine::Prefab::Register(kSmallGroupTemplate,
                             [](engine::Transform* parent) { return engine::GameObject::CreateUI("Small Group", parent); });
    engine::Prefab::Register(kPolaroidAdTemplate, &BuildPolaroidAd);
    engine::Prefab::Register(kPolaroidTemplate, &BuildPolaroid);
    engine::Prefab::Register(kCrossPromotionTemplate, &BuildCarousel);
    engine::Prefab::Register(kSlideTemplate, &BuildSlide);
    engine::Prefab::Register(kPageMarkerTemplate, &BuildMarker);
}

} // namespace VantorSDK::Scripts::CrossPromotion
