#pragma once
// A booster button under the board (or in the level's start popup). It keeps its type's count in the
// preference store under the type's name, shows it, and is locked below its type's opening level. In
// the level a tap arms the booster (the count is charged at once) and a second tap disarms it (the
// count is given back); the next tap on the board spends it through ProceedBoost. In the start popup a
// tap only selects the booster for the level.
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/Gameplay/Boosts/BoostSettings.h"
#include "game/Scripts/Gameplay/Boosts/BoostType.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <functional>
#include <vector>

namespace Tessary::Scripts::Items {
class Item;
}

namespace Tessary::Scripts::Boosts {

class BoostButton : public engine::Component {
public:
    static constexpr const char* kShuffleButton = "booster_button 4";
    static constexpr const char* kHammerEffect = "Prefabs/booster_hammer_effect";
    static constexpr const char* kTorpedo = "Prefabs/rocket_booster";
    static constexpr const char* kPot = "Prefabs/pot_booster";
    // Where the hammer effect stands from the item, how long it swings and when it goes after that.
    static constexpr float kHammerOffsetX = 1.5f, kHammerOffsetY = 0.5f;
    static constexpr float kHammerSeconds = 0.8f, kHammerRemoveAfter = 0.6f;
    // The torpedo's run along the item's row.
    static constexpr float kTorpedoFromX = -10, kTorpedoToX = 8, kTorpedoSeconds = 1.2f;
    // The pot's fall along the item's column, at a constant speed.
    static constexpr float kPotFromY = 8, kPotToY = -10, kPotSpeed = 15.5f;
    // The shuffle's squeeze and how long its button stays off.
    static constexpr float kShuffleSqueeze = 0.3f, kShuffleButtonOff = 0.8f;

    BoostType boostType = BoostType::None;
    engine::Ref<engine::TextLabel> guiCounter;
    int count = 0;
    // Copies of the type a pre-level choice adds to the game manager's list.
    int countItems = 3;
    // Its row of the settings (taken at start).
    BoostParameters parameters;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> lockObject;
    rt::Event<> OnZeroCount;
    rt::Event<> OnMoreThanZeroCount;
    rt::Event<> OnSelected;
    rt::Event<> OnUnSelected;
    bool selected = false;
    bool isBeingDestroyed = false;

    int Count() const { return count; }
    // Sets the count, stores it under the type's name, saves and refreshes.
    void SetCount(int value);
    // Raises OnZeroCount (count ≤ 0) or OnMoreThanZeroCount, and shows the count.
    void UpdateText();
    // Reloads the stored count and refreshes.
    void UpdateCount();
    void Lock();
    // Opens the button unless its level is not reached or it is being destroyed.
    void Unlock();
    // Showing its lock.
    bool IsLocked() const;
    // Whether the current level has reached the type's opening level.
    bool LevelReached() const;
    // The pre-level choice: toggles the selection (to selected only with a count), count untouched.
    void SpendBoost();
    // Arms the booster in the level (charged at once), or disarms it (given back).
    void SpendBoostGame();
    void IncrementBoostCount(int n) { SetCount(count + n); }
    // Clears the selection, empties both armed lists of the game manager, raises OnUnSelected.
    void Unselect();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Spends the booster on the tapped item (none for the shuffle).
    // The open buttons of the scene: objects tagged "Booster" whose "lock" child is hidden (or absent).
    static std::vector<BoostButton*> OpenButtons();
    static void ProceedBoost(BoostType boostType, Items::Item* item);
    // The end of a booster's animation: the hammer's blow on the item, the shuffle's instant recolour.
    static void BoostAnimationFinished(BoostType boostType, Items::Item* item);
    // Runs action after sec seconds of scaled time (frame-stepped, on the level manager).
    static void WaitFor(float sec, std::function<void()> action);

private:
    static engine::Routine WaitRoutine(float sec, std::function<void()> action);
    // The level the opening level is compared with: the map progress's current level.
    static int CurrentLevel();
};

} // namespace Tessary::Scripts::Boosts

RT_TYPE_NAME(Tessary::Scripts::Boosts::BoostButton, "Tessary.Scripts.Boosts.BoostButton")
