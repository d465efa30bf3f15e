#pragma once
// Switches the loading screen's objects by trivia mode, which is off in this build: the trivia-mode
// objects go dark and their stand-ins show.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

#include <vector>

namespace VantorSDK::Scripts::Trivia {

class TriviaManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> enableIfTriviaMode;
    std::vector<engine::Ref<engine::GameObject>> disableIfTriviaMode;

    void OnEnable() override;
};

} // namespace VantorSDK::Scripts::Trivia

RT_TYPE_NAME(VantorSDK::Scripts::Trivia::TriviaManager, "VantorSDK.Scripts.Trivia.TriviaManager")
