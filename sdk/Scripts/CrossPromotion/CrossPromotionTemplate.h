#pragma once
// The cross-promotion objects as the editor laid them out: the carousel's slot (its scroll view, whose
// content is the carousel, the page markers, the previous and next buttons and the backdrop), the slide
// (video player, image, button and label), the page marker, and the polaroid's slot and card (three
// texts, video player, image and button), and the more-games panel (its button, the window "More Vantor
// Games" that the button opens, the banner groups' container) with its banners and groups. Templates belong to one engine:
// register once the engine exists.
namespace VantorSDK::Scripts::CrossPromotion {

inline constexpr const char* kCrossPromotionTemplate = "Prefabs/Cross Promotion";
inline constexpr const char* kSlideTemplate = "Prefabs/Cross Promotion Slide";
inline constexpr const char* kPageMarkerTemplate = "Prefabs/Cross Promotion Page Marker";
inline constexpr const char* kPolaroidAdTemplate = "Prefabs/Polaroid Ad";
inline constexpr const char* kPolaroidTemplate = "Prefabs/Polaroid";
inline constexpr const char* kMoreGamesPanelTemplate = "Prefabs/More Games Panel";
inline constexpr const char* kTopBannerTemplate = "Prefabs/More Games Top Banner";
inline constexpr const char* kSmallBannerTemplate = "Prefabs/More Games Small Banner";
inline constexpr const char* kTopGroupTemplate = "Prefabs/More Games Top Group";
inline constexpr const char* kSmallGroupTemplate = "Prefabs/More Games Small Group";
// The sprites of the page markers.
inline constexpr const char* kSelectedPageSprite = "Cross Promotion Page Selected";
inline constexpr const char* kUnselectedPageSprite = "Cross Promotion Page";
// The pager's page: the scroll view's width.
inline constexpr float kPageWidth = 1000;

void RegisterCrossPromotionTemplates();

} // namespace VantorSDK::Scripts::CrossPromotion
