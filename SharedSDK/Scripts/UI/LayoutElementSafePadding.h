#pragma once
// A layout element whose minimum height grows by the screen's safe-area insets at the top and/or the
// bottom (in the editor outside play mode: the configured minimum height alone).
#include "engine/ui/LayoutElement.h"
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::UI {

class LayoutElementSafePadding : public engine::LayoutElement {
public:
    enum class PaddingType : int { None = 0, AddTopSafeAreaVertical = 2, AddBottomSafeAreaVertical = 4 };

    PaddingType paddingType = PaddingType::None;

    float minHeight() const override;
};

constexpr LayoutElementSafePadding::PaddingType operator|(LayoutElementSafePadding::PaddingType a,
                                                          LayoutElementSafePadding::PaddingType b) {
    return LayoutElementSafePadding::PaddingType(int(a) | int(b));
}

} // namespace SharedSDK::Scripts::UI

RT_ENUM_NAMES(SharedSDK::Scripts::UI::LayoutElementSafePadding::PaddingType,
              {SharedSDK::Scripts::UI::LayoutElementSafePadding::PaddingType::None, "None"},
              {SharedSDK::Scripts::UI::LayoutElementSafePadding::PaddingType::AddTopSafeAreaVertical, "AddTopSafeAreaVertical"},
              {SharedSDK::Scripts::UI::LayoutElementSafePadding::PaddingType::AddBottomSafeAreaVertical,
               "AddBottomSafeAreaVertical"})
RT_TYPE_NAME(SharedSDK::Scripts::UI::LayoutElementSafePadding, "SharedSDK.Scripts.UI.LayoutElementSafePadding")
