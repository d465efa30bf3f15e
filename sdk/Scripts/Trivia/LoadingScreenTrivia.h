#pragma once
// A random trivia fact on the loading screen with a decorative fact number.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Loading {
class LoadingHandler;
}

namespace VantorSDK::Scripts::Trivia {

class TriviaFactsSO;

class LoadingScreenTrivia : public engine::Component {
public:
    engine::Ref<Loading::LoadingHandler> _loadingHandler;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::TextLabel> _triviaText;
    engine::Ref<engine::TextLabel> _triviaFactNumberText;
    TriviaFactsSO* _facts = nullptr;
    int _numRandomDigits = 4;
    std::string _transitionInId = "TransitionIn";

    // "#" and the number the digits make, left to right, without leading zeros ("#" alone for 0).
    static std::string FactNumberText(const std::vector<int>& digits);

    // While the object is active: the animator's "TransitionIn" follows transitionIn.
    void OnLoadingScreenTransition(bool transitionIn);

    // A random fact and _numRandomDigits random digits.
    void OnEnable() override;
};

} // namespace VantorSDK::Scripts::Trivia

RT_TYPE_NAME(VantorSDK::Scripts::Trivia::LoadingScreenTrivia, "VantorSDK.Scripts.Trivia.LoadingScreenTrivia")
