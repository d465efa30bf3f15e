/*
 * Sets both lists of objects from one constant on enable, to opposite states, passing over empty
 * entries.
 */
#include "sdk/Scripts/Trivia/TriviaManager.h"

namespace VantorSDK::Scripts::Trivia {

namespace {
constexpr bool kTriviaMode = false;
}

void TriviaManager::OnEnable() {
    for (auto& object : enableIfTriviaMode)
        if (object) object->SetActive(kTriviaMode);
    for (auto& object : disableIfTriviaMode)
        if (object) object->SetActive(!kTriviaMode);
}

} // namespace VantorSDK::Scripts::Trivia
