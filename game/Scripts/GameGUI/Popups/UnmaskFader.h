#pragma once
// The popups' fade: an image over the screen that swallows taps, except inside the window the popup
// manager cuts into it (its unmask), so that a tutorial's revealed blocks can be tapped.
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI {

class UnmaskFader : public engine::Image {
public:
    // The window; taps inside it, while it shows, go through.
    engine::Ref<engine::RectTransform> window;

    bool Raycast(engine::Vector2 screenPoint, engine::Camera* eventCamera) const override;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::UnmaskFader, "Tessary.Scripts.GameGUI.UnmaskFader")
