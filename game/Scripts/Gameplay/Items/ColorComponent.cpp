/*
 * Gives a block its colour: SetColor picks the sprite, updates the animated renderer, stores the
 * number and then raises OnColorChanged. Awake collects the components below, while OnEnable and
 * RandomizeColor draw a colour through ColorGenerator and hand it to that list through
 * SetColorBelow. A direct SetColor call changes this component alone.
 */
#include "game/Scripts/Gameplay/Items/ColorComponent.h"

#include "engine/Animator.h"
#include "engine/ColorUtility.h"
#include "engine/Console.h"
#include "engine/Transform.h"
#include "game/Scripts/Gameplay/Items/ColorGenerator.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>

namespace Tessary::Scripts::Items {

namespace {
// The tint of a colour from a table; white (no tint) outside it or when an entry does not parse.
engine::Color Tint(const std::array<const char*, 6>& table, int color, const char* what) {
    if (color < 0 || color >= static_cast<int>(table.size())) return engine::Color::white();
    engine::Color tint = engine::Color::white();
    if (!engine::ColorUtility::TryParseHtmlString(table[static_cast<size_t>(color)], tint)) {
        engine::Console::Log(std::string("ColorComponent: Could not parse hex color for pinwheel ") + what +
                             " at index " + std::to_string(color));
        return engine::Color::white();
    }
    return tint;
}
} // namespace

void ColorComponent::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    colorComponents.clear();
    // The search also returns this component, so it is left out; otherwise SetColorBelow would set
    // it twice and raise OnColorChanged twice.
    for (auto* below : GetComponentsInChildren<ColorComponent>(true))
        if (below != this) colorComponents.emplace_back(below);
}

void ColorComponent::OnEnable() {
    if (!RandomColorOnAwake) return;
    auto* levelManager = LevelManager::Instance();
    if (!levelManager) return; // no level, no colour range
    SetColorBelow(ColorGenerator::GenColor(levelManager->minColors, levelManager->maxColors));
}

void ColorComponent::SetColorBelow(int newColor) {
    SetColor(newColor);
    // Awake's list already holds the components of every depth, so plain SetColor is enough;
    // SetColorBelow here would colour the deeper ones repeatedly.
    for (const auto& below : colorComponents)
        if (below) below->SetColor(newColor);
}

void ColorComponent::RandomizeColor(const std::vector<int>& exceptColors) {
    auto* levelManager = LevelManager::Instance();
    if (!levelManager) return;
    SetColorBelow(ColorGenerator::GenColor(levelManager->minColors, levelManager->maxColors, exceptColors));
}

void ColorComponent::SetColor(int newColor) {
    engine::Sprite* sprite = nullptr;
    if (!Sprites.empty()) {
        // With three sprites, colour 5 shows sprite 2 and colour -1000 shows sprite 0; color, the
        // animator and the event still get the unclamped number.
        int index = std::clamp(newColor, 0, static_cast<int>(Sprites.size()) - 1);
        sprite = Sprites[static_cast<size_t>(index)].Get();
        if (spriteRenderer) spriteRenderer->SetSprite(sprite);
    }
    if (auto* animated = animatedSpriteRenderer.Get()) {
        // Without a spriteRenderer the sprite chosen above is used; it is null when Sprites is
        // empty, and then the pinwheel branch is skipped.
        engine::Sprite* own = spriteRenderer ? spriteRenderer->sprite() : sprite;
        const bool pinwheel = own && (own->name() == "backlight00" || own->name() == "Body00");
        animated->SetSprite(own);
        if (pinwheel) {
            engine::Console::Log("ColorComponent: Pinwheel");
            engine::Console::Log("ColorComponent: animatedSpriteRenderer = " + own->name());
            animated->SetColor(Tint(kPinwheelBodyTints, newColor, "body"));
            engine::Transform* t = animated->transform();
            if (t->childCount() > 1)
                if (auto* shine = t->GetChild(1)->GetComponent<engine::SpriteRenderer>())
                    shine->SetColor(Tint(kPinwheelShineTints, newColor, "shine"));
        } else if (auto* animator = animated->GetComponent<engine::Animator>()) {
            animator->SetInteger("Color", newColor);
        }
    }
    // Stored before the event, so a listener that reads color back gets the new value.
    color = newColor;
    OnColorChanged.Raise(newColor);
}

} // namespace Tessary::Scripts::Items
