#pragma once
// The aquarium: never leaves the board. Each hit releases a fish toward the level's unfinished fish
// target (nothing happens without one).
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"
#include "engine/rendering/Sprite.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class Aquarium : public Item {
public:
    // What the fish target counts.
    engine::Ref<engine::Sprite> fishSprite;
    // Spawned one unit above the aquarium for every released fish.
    engine::Prefab fishEffect;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    // Counts as a hit; the aquarium stays.
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          std::string effectName = {}, bool destroyAround = false) override;
    // Releases a fish when the level's first fish target is still open.
    void DestroyObstacle(Item* itemDestroyed) override;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Aquarium, "Tessary.Scripts.Items.Aquarium")
