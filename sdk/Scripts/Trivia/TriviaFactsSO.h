#pragma once
// The loading screen's trivia facts ("Trivia Facts" in the resources); empty when made in code.
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Trivia {

class TriviaFactsSO : public engine::ScriptableObject {
public:
    struct TriviaFact {
        std::string TriviaText;
    };

    std::vector<TriviaFact> _triviaFacts;

    // Empty without facts; otherwise one fact, each equally likely.
    std::string GetRandomFact() const;

    // "_triviaFacts": a list of {"TriviaText": text}.
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace VantorSDK::Scripts::Trivia

RT_TYPE_NAME(VantorSDK::Scripts::Trivia::TriviaFactsSO, "VantorSDK.Scripts.Trivia.TriviaFactsSO")
