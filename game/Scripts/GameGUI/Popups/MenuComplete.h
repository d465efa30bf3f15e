#pragma once
// The win menu: once enabled it collects the open booster buttons (objects tagged "Booster" whose child
// "lock" is hidden), hides its three stars and shows them one by one, 0.5 s apart, up to the stars the
// score earned. Three stars with an open booster give one of them, at random, one more (stored) and
// show its icon. Next plays the next level through the advert gate; Home leaves by the map type.
#include "engine/Animator.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "runtime/TypeName.h"

#include <array>
#include <vector>

namespace Tessary::Scripts::GameGUI {

class MenuComplete : public Popup {
public:
    static constexpr float kStarDelay = 0.5f;

    std::array<engine::Ref<engine::GameObject>, 3> stars;
    engine::Ref<engine::Animator> character;
    std::vector<engine::Ref<Boosts::BoostButton>> activeBoosters;
    engine::Ref<engine::Animator> starsAnim;
    engine::Ref<engine::Image> boosterRewardIcon;
    // The button the three-star win rewarded (null when none).
    engine::Ref<Boosts::BoostButton> rewardedBooster;

    void Next();
    void Home() { QuitLevel(); }
    // The character's "happy" (an event of the menu's clip).
    void AnimateCharacter();

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine ShowStars();
    engine::Coroutine _stars;
};

// The template's main menu: Play goes by the map type (this game has no map: the play menu).
class MainMenu : public Popup {
public:
    void StartGame();
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::MenuComplete, "Tessary.Scripts.GameGUI.MenuComplete")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::MainMenu, "Tessary.Scripts.GameGUI.MainMenu")
