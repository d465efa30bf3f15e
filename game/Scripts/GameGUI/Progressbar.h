#pragma once
// The level's star bar, driven by the score: its slider follows the score up to the last threshold,
// stars 0 and 1 sit along the bar at their thresholds' share of it, and a score reaching a threshold
// sends a star flight from the last touch to that star, which shows once the flight's timeline ends.
// Stars once awarded stay awarded for the level.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/Gameplay/LevelHandle/StarsArray.h"
#include "runtime/TypeName.h"

#include <array>
#include <vector>

namespace Tessary::Scripts::GameGUI {

// One star of the bar.
class GUIStar : public engine::Component {
public:
    engine::Ref<engine::GameObject> star;
    void Show();
    void Hide();
    bool isShown() const;
};

class Progressbar : public engine::Component {
public:
    static constexpr int kStars = 3;

    std::vector<engine::Ref<GUIStar>> stars;
    // The bar's fill: value over maximum.
    engine::Ref<engine::Image> slider;
    float sliderMaxValue = 1;
    float sliderValue = 0;
    LevelHandle::StarsArray levelStars;
    std::array<bool, kStars> starsAwarded{};
    // The star-flight template (a StarAnimation with its timeline).
    engine::Prefab animationPrefab;

    // When a level has loaded: follows the score counter, takes the level's thresholds, places and hides
    // the stars.
    void InitBar();
    void PrepareStars();
    void ScoreChange(int score);
    void CheckAnim(int index);
    void StartAnim(int index);
    // The stars shown.
    int GetStarsEarned() const;
    // Star index's local x on a bar of this width: width × (threshold × 100 / last) / 100 − width / 2.
    static float StarX(float width, int threshold, int lastThreshold);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetSlider(float value);
    engine::Ref<GUICounter> _score;
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::GUIStar, "Tessary.Scripts.GameGUI.GUIStar")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::Progressbar, "Tessary.Scripts.GameGUI.Progressbar")
