/*
 * Turns score changes into bar fill and star flights. The level-loaded event runs InitBar, which
 * moves the score subscription to the current counter, takes the thresholds and resets the stars.
 * From then on ScoreChange sets the fill and passes reached thresholds through CheckAnim to
 * StartAnim. A star has two states: starsAwarded is set when its flight starts, while its object
 * becomes active when the flight ends.
 */
#include "game/Scripts/GameGUI/Progressbar.h"

#include "engine/Console.h"
#include "engine/RectTransform.h"
#include "engine/TimelinePlayer.h"
#include "game/Scripts/GameGUI/StarAnimation.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>

namespace Tessary::Scripts::GameGUI {

void GUIStar::Show() {
    if (star) star->SetActive(true);
}

void GUIStar::Hide() {
    if (star) star->SetActive(false);
}

bool GUIStar::isShown() const { return star && star->activeSelf(); }

void Progressbar::OnEnable() { LevelManager::OnLevelLoaded += rt::Delegate<>::Member<&Progressbar::InitBar>(this); }

void Progressbar::OnDisable() {
    LevelManager::OnLevelLoaded -= rt::Delegate<>::Member<&Progressbar::InitBar>(this);
    if (_score) _score->OnChangeValue -= rt::Delegate<int>::Member<&Progressbar::ScoreChange>(this);
}

void Progressbar::InitBar() {
    auto* levelManager = LevelManager::Instance();
    if (!levelManager) return;
    // Dropping the earlier subscription first keeps ScoreChange from running twice per change when
    // a further level loads.
    if (_score) _score->OnChangeValue -= rt::Delegate<int>::Member<&Progressbar::ScoreChange>(this);
    _score = levelManager->score;
    if (_score) _score->OnChangeValue += rt::Delegate<int>::Member<&Progressbar::ScoreChange>(this);
    if (levelManager->level) levelStars = levelManager->level->stars;
    // A new level awards its stars afresh.
    starsAwarded.fill(false);
    sliderMaxValue = levelStars.values.empty() ? 1.0f : static_cast<float>(levelStars.values.back());
    PrepareStars();
}

// The result is measured from the bar's middle: with width 200 and last threshold 1000, threshold
// 250 gives 200 × 25 / 100 − 100 = −50, and threshold 1000 gives the right end, 100.
float Progressbar::StarX(float width, int threshold, int lastThreshold) {
    return width * (static_cast<float>(threshold) * 100.0f / static_cast<float>(lastThreshold)) / 100.0f - width / 2.0f;
}

void Progressbar::PrepareStars() {
    const auto& thresholds = levelStars.values;
    if (thresholds.empty() || thresholds.back() <= 0) {
        engine::Console::LogError("Progressbar: the level's star thresholds need a last threshold above 0; the stars "
                                  "keep their places.");
    } else {
        auto* rect = gameObject()->rectTransform();
        const float width = rect ? rect->rect().width : 0.0f;
        // At most the first two stars are moved; a third keeps its own position.
        const size_t placed = std::min<size_t>({2, stars.size(), thresholds.size()});
        for (size_t i = 0; i < placed; ++i) {
            if (!stars[i]) continue;
            engine::Transform* t = stars[i]->transform();
            t->SetLocalPosition({StarX(width, thresholds[i], thresholds.back()), t->localPosition().y, 0});
        }
    }
    // Hiding runs even when the thresholds were rejected above.
    for (auto& star : stars)
        if (star) star->Hide();
}

void Progressbar::SetSlider(float value) {
    sliderValue = std::clamp(value, 0.0f, sliderMaxValue);
    if (slider) slider->SetFillAmount(sliderMaxValue > 0 ? sliderValue / sliderMaxValue : 0.0f);
}

void Progressbar::ScoreChange(int score) {
    SetSlider(static_cast<float>(score));
    const auto& thresholds = levelStars.values;
    // One jump in score can pass several thresholds: with 100, 200, 300 and a score of 250, stars
    // 0 and 1 are both checked in this call.
    for (size_t i = 0; i < thresholds.size() && i < static_cast<size_t>(kStars); ++i)
        if (thresholds[i] <= score) CheckAnim(static_cast<int>(i));
}

void Progressbar::CheckAnim(int index) {
    if (index < 0 || index >= kStars || static_cast<size_t>(index) >= stars.size() || !stars[index]) return;
    if (!stars[index]->isShown() && !starsAwarded[index]) StartAnim(index);
}

void Progressbar::StartAnim(int index) {
    engine::Ref<GUIStar> star = stars[index];
    // Set before the flight, because the star stays hidden until it ends and score changes in
    // between would otherwise launch it again.
    starsAwarded[index] = true;
    engine::GameObject* flight = animationPrefab ? engine::Object::Instantiate(animationPrefab) : nullptr;
    auto* timeline = flight ? flight->GetComponentInChildren<engine::TimelinePlayer>(true) : nullptr;
    if (!timeline) {
        // Without its flight the star shows at once.
        if (flight) engine::Object::Destroy(flight);
        star->Show();
        return;
    }
    auto* levelManager = LevelManager::Instance();
    flight->transform()->SetPosition(levelManager ? levelManager->lastTouchPosition : engine::Vector3::zero());
    if (auto* animation = flight->GetComponentInChildren<StarAnimation>(true)) {
        const engine::Vector3 to = star->transform()->position();
        animation->targetPos = {to.x, to.y};
    }
    // Subscribed before Play so that the stop can't be missed; both references are tested again
    // because either object may be gone by then.
    timeline->stopped += rt::Delegate<engine::TimelinePlayer*>([star, flight = engine::Ref<engine::GameObject>(flight)](
                                                                   engine::TimelinePlayer*) {
        if (star) star->Show();
        if (flight) engine::Object::Destroy(flight.Get());
    });
    timeline->Play();
}

// A star still in flight isn't counted, so this can lag behind starsAwarded.
int Progressbar::GetStarsEarned() const {
    return static_cast<int>(std::count_if(stars.begin(), stars.end(), [](const auto& s) { return s && s->isShown(); }));
}

} // namespace Tessary::Scripts::GameGUI
