#pragma once
// The tint of a destruction effect: one colour per block colour, a default and the jelly colour.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::Items {

class ExplosionColors : public engine::Component {
public:
    std::vector<engine::Color> colors;
    engine::Color defaultColor = engine::Color::white();
    engine::Color jellyColor = engine::Color::white();
    // This object's own particle system when not set.
    engine::Ref<engine::ParticleSystem> ps;

    void Awake() override;
    // Colour -1001 (jelly) takes jellyColor; -1000 (no colour), and any colour the list does not hold,
    // the default; else colors[color]. The particles start in the tint.
    void SetColor(int color);
    engine::Color ColorFor(int color) const;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::ExplosionColors, "Tessary.Scripts.Items.ExplosionColors")
