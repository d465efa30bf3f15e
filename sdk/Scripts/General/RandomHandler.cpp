/*
 * Hands out pseudo-random generators by name and draws bounded integers from them. A draw looks
 * its name up in the run's table, where an unknown name gets a generator from the factory, or from
 * the default seeding when no factory is set. Callers hold shared pointers, so a discarded or
 * replaced generator lives on for whoever still has it.
 */
#include "sdk/Scripts/General/RandomHandler.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <chrono>

namespace VantorSDK::Scripts::Helper {

namespace {
// 100-nanosecond ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
} // namespace

RandomHandler::Generator RandomHandler::Create() {
    std::uint32_t seed = 0;
    if (!TestScenarios::TestLoops::IsTestScenario && !engine::Application::isDebugBuild()) {
        auto local = engine::WallClock::LocalNow().time_since_epoch();
        auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(local).count() / 100 + kTicksAtUnixEpoch;
        // Keeps the low 32 bits of the tick count, which change with each tick.
        seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks));
    }
    return std::make_shared<std::mt19937>(seed);
}

RandomHandler::Generator RandomHandler::GetRandom(std::optional<std::string> whichRng) {
    if (!whichRng) throw rt::ArgumentNullException("whichRng");
    auto it = Generators->find(*whichRng);
    if (it != Generators->end()) return it->second;
    auto made = *RandomFactory ? (*RandomFactory)() : Create();
    (*Generators)[*whichRng] = made;
    return made;
}

void RandomHandler::Discard(std::optional<std::string> whichRng) { Generators->erase(whichRng.value_or("")); }

void RandomHandler::Replace(std::optional<std::string> whichRng, Generator newRng) {
    if (!newRng) throw rt::ArgumentNullException("newRng");
    (*Generators)[whichRng.value_or("")] = std::move(newRng);
}

int RandomHandler::GetRandomInt(int minInclusive, int maxExclusive, std::optional<std::string> whichRng) {
    if (minInclusive > maxExclusive)
        throw rt::ArgumentOutOfRangeException("minInclusive", "'minInclusive' cannot be greater than maxExclusive.");
    auto generator = GetRandom(whichRng.value_or(""));
    // Drawn before the equality check, so an empty range also moves the generator on by one step.
    std::uint64_t draw = (*generator)();
    if (minInclusive == maxExclusive) return minInclusive;
    // The draw scaled onto the range: fixed arithmetic, so one seed gives one sequence everywhere.
    auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // For -3 to 4 the range is 7: a draw of 2^31 scales to 3 and gives 0, and the largest draw
    // scales to 6 and gives 3, still below the maximum. Both factors stay below 2^32, so the
    // product fits in 64 bits.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>((draw * range) >> 32));
}

} // namespace VantorSDK::Scripts::Helper
