/*
 * Loads a list of facts from JSON and draws from it at random. A bad entry rejects the whole list.
 */
#include "sdk/Scripts/Trivia/TriviaFactsSO.h"

#include "engine/Random.h"
#include "runtime/Exceptions.h"

namespace VantorSDK::Scripts::Trivia {

std::string TriviaFactsSO::GetRandomFact() const {
    if (_triviaFacts.empty()) return {};
    // The upper bound is exclusive: three facts give index 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(_triviaFacts.size()));
    return _triviaFacts[static_cast<size_t>(index)].TriviaText;
}

void TriviaFactsSO::Deserialize(const nlohmann::json& data) {
    auto it = data.find("_triviaFacts");
    if (it == data.end() || !it->is_array()) throw rt::FormatException("_triviaFacts must be a list");
    // Collected apart and moved in at the end, so an exception halfway leaves the former facts in
    // place.
    std::vector<TriviaFact> facts;
    for (const auto& entry : *it) {
        auto text = entry.is_object() ? entry.find("TriviaText") : entry.end();
        // is_object is tested first, so text is compared only when it came from a search in that
        // entry.
        if (!entry.is_object() || text == entry.end() || !text->is_string())
            throw rt::FormatException("a trivia fact needs its TriviaText");
        facts.push_back({text->get<std::string>()});
    }
    _triviaFacts = std::move(facts);
}

} // namespace VantorSDK::Scripts::Trivia
