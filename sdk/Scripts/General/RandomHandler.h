#pragma once
// Named pseudo-random generators: one seed always yields one sequence. Generators seed with 0 in
// device test scenarios and debug builds, so that runs repeat; otherwise from the local clock.
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace VantorSDK::Scripts::Helper {

class RandomHandler {
public:
    using Generator = std::shared_ptr<std::mt19937>;

    RandomHandler() = delete;

    // The generators of the run.
    static inline engine::RunStatic<std::map<std::string, Generator>> Generators;
    // Makes the generator for a name seen for the first time (Create when empty).
    static inline engine::RunStatic<std::function<Generator()>> RandomFactory;

    static Generator Create();
    // The generator under the name, made by RandomFactory when there is none; a missing name raises
    // ArgumentNullException("whichRng").
    static Generator GetRandom(std::optional<std::string> whichRng);
    // A missing name counts as the empty name.
    static void Discard(std::optional<std::string> whichRng);
    // A null generator raises ArgumentNullException("newRng").
    static void Replace(std::optional<std::string> whichRng, Generator newRng);
    // minInclusive <= x < maxExclusive (minInclusive when they are equal); min above max raises
    // ArgumentOutOfRangeException("minInclusive").
    static int GetRandomInt(int minInclusive, int maxExclusive, std::optional<std::string> whichRng = std::string());

};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::RandomHandler, "VantorSDK.Scripts.Helper.RandomHandler")
