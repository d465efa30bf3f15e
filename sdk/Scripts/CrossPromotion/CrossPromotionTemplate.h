#pragma once
// The cross-promotion objects as the editor laid them out: the carousel's slot (its scroll view, whose
// content is the carousel, the page markers, the previous and next buttons and the backdrop), the slide
// (video player, image, button and label), the page marker, and the polaroid's slot and card (three
// texts, video player, image and button). Templates belong to one engine:
// register once the engine exists.
namespace VantorSDK::Scripts::CrossPromotion {

inline constexpr const char* kCrossPromotionTemplate = "Prefabs/Cross Promotion";
inline constexpr const char* kSlideTemplate = "Prefabs/Cross Promotion Slide";
inline constexpr const char* kPageMarkerTemplate = "Prefabs/Cross Promotion Page Marker";
inline constexpr const char* kPolaroidAdTemplate = "Prefabs/Polaroid Ad";
inline constexpr const char* kPolaroidTemplate = "Prefabs/Polaroid";
// The sprites of the page markers.
inline constexpr const char* kSelectedPageSprite = "Cross Promotion Page Selected";
inline constexpr const char* kUnselectedPageSprite = "Cross Promotion Page";
// The pager's page: the scroll view's width.
inline constexpr float kPageWidth = 1000;

void RegisterCrossPromotionTemplates();

} // namespace VantorSDK::Scripts::CrossPromotion
