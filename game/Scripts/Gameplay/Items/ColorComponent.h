#pragma once
// A block's colour and the sprite that shows it: one sprite per colour. A component with
// RandomColorOnAwake takes a random colour of the level's range each time it is switched on (a block
// taken from the pool) and gives it to the colour components below it too.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/SpriteRenderer.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <array>
#include <vector>

namespace Tessary::Scripts::Items {

class ColorComponent : public engine::Component {
public:
    // Tints of a pinwheel's animated parts, one per colour (0 to 5).
    static constexpr std::array<const char*, 6> kPinwheelBodyTints{"#F34458", "#03A750", "#FFAE00",
                                                                   "#0075D9", "#B815D5", "#DF6A03"};
    static constexpr std::array<const char*, 6> kPinwheelShineTints{"#FCA087", "#abfb8c", "#FEF651",
                                                                    "#45FFE8", "#FDB5F1", "#FFAE00"};

    int color = 0;
    std::vector<engine::Ref<engine::Sprite>> Sprites;
    // The renderer that shows the colour's sprite (this object's own when not set).
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // Every colour component below this one (found when created).
    std::vector<engine::Ref<ColorComponent>> colorComponents;
    bool RandomColorOnAwake = false;
    engine::Ref<engine::SpriteRenderer> animatedSpriteRenderer;
    rt::Event<int> OnColorChanged;

    void Awake() override;
    void OnEnable() override;

    // Shows colour's sprite (the colour clamped to the list; an empty list leaves the sprite), keeps
    // the colour and raises OnColorChanged. A pinwheel's animated renderer also takes the colour's tint
    // (colours outside the tint table keep the renderer's untinted white).
    void SetColor(int color);
    // A colour of the level's range avoiding exceptColors, on this component and those below it.
    void RandomizeColor(const std::vector<int>& exceptColors);

private:
    void SetColorBelow(int color);
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::ColorComponent, "Tessary.Scripts.Items.ColorComponent")
