/*
 * Picks a new fact and a new number each time the component is enabled, and passes loading screen
 * transitions on to the animator. Labels, animator and facts may each be unset; without facts the
 * text is cleared.
 */
#include "sdk/Scripts/Trivia/LoadingScreenTrivia.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "sdk/Scripts/Trivia/TriviaFactsSO.h"

namespace VantorSDK::Scripts::Trivia {

std::string LoadingScreenTrivia::FactNumberText(const std::vector<int>& digits) {
    std::string number;
    for (int digit : digits) {
        // Only zeros before the first other digit are dropped: 0, 1, 0, 1 gives "#101".
        if (number.empty() && digit == 0) continue;
        number += static_cast<char>('0' + digit);
    }
    return "#" + number;
}

void LoadingScreenTrivia::OnLoadingScreenTransition(bool transitionIn) {
    if (gameObject()->activeInHierarchy() && _animator) _animator->SetBool(_transitionInId, transitionIn);
}

void LoadingScreenTrivia::OnEnable() {
    if (_triviaText) _triviaText->SetText(_facts ? _facts->GetRandomFact() : std::string());
    std::vector<int> digits;
    // The upper bound is exclusive, so each value is one digit from 0 to 9, as FactNumberText
    // needs.
    for (int i = 0; i < _numRandomDigits; ++i) digits.push_back(engine::Random::Range(0, 10));
    if (_triviaFactNumberText) _triviaFactNumberText->SetText(FactNumberText(digits));
}

} // namespace VantorSDK::Scripts::Trivia
