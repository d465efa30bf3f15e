/*
 * Reads the game settings over their defaults, refuses an unknown map type or an unusable fall
 * curve, and looks settings up by name for callers that hold only a string. The curve check runs
 * last and works by sampling, since a curve with positive keys can still dip to zero or below
 * between them.
 */
#include "game/Scripts/Settings/KVGameSettings.h"

#include "game/Scripts/Utils/JsonRead.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tessary::Scripts::Settings {

void KVGameSettings::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "KVGameSettings");
    read.Int("failAttempts", failAttempts);
    read.Curve("fallingCurve", fallingCurve);
    read.Int("CapOfLife", CapOfLife);
    read.Int("coins", coins);
    read.Int("refillLifeCost", refillLifeCost);
    read.Int("TotalTimeForRestLifeHours", TotalTimeForRestLifeHours);
    read.Int("TotalTimeForRestLifeMin", TotalTimeForRestLifeMin);
    read.Int("TotalTimeForRestLifeSec", TotalTimeForRestLifeSec);
    read.Int("continuePrice", continuePrice);
    read.Int("movesContinue", movesContinue);
    read.Bool("goMap", goMap);
    read.Int("afterLevel", afterLevel);
    read.Bool("openMenuPlay", openMenuPlay);
    read.Int("coinsReward", coinsReward);
    int map = static_cast<int>(mapType);
    read.Int("mapType", map);
    // Checked as an int before the cast, so the asset cannot give mapType a value outside the
    // enum.
    if (map < 0 || map > 2) read.Fail("mapType", "0 (NoMap), 1 (ScrollingsMap) or 2 (GridLevels)");
    mapType = static_cast<MapTypes>(map);
    // The built-in curve is 0 everywhere, so an asset that leaves fallingCurve out fails here.
    ValidateFallingCurve(fallingCurve);
}

// Pairs each name with the field's value at the time of the call. A new int setting has to be
// added here by hand, or looking it up gives none.
std::optional<int> KVGameSettings::IntAttribute(std::string_view name) const {
    const std::pair<std::string_view, int> fields[] = {
        {"failAttempts", failAttempts},
        {"CapOfLife", CapOfLife},
        {"coins", coins},
        {"refillLifeCost", refillLifeCost},
        {"TotalTimeForRestLifeHours", TotalTimeForRestLifeHours},
        {"TotalTimeForRestLifeMin", TotalTimeForRestLifeMin},
        {"TotalTimeForRestLifeSec", TotalTimeForRestLifeSec},
        {"continuePrice", continuePrice},
        {"movesContinue", movesContinue},
        {"afterLevel", afterLevel},
        {"coinsReward", coinsReward},
    };
    for (const auto& [fieldName, value] : fields)
        if (fieldName == name) return value;
    return std::nullopt;
}

std::optional<bool> KVGameSettings::BoolAttribute(std::string_view name) const {
    if (name == "goMap") return goMap;
    if (name == "openMenuPlay") return openMenuPlay;
    return std::nullopt;
}

void KVGameSettings::ValidateFallingCurve(const engine::AnimationCurve& curve) {
    auto fail = [](float time, float value) {
        throw rt::InvalidOperationException("KVGameSettings: the fall curve must be positive over the fall times; it is " +
                                            rt::FormatDouble(value) + " at " + rt::FormatDouble(time) + " s.");
    };
    // Must come before front() and back(), which need at least one key.
    if (curve.length() == 0) fail(0, 0);
    const auto& keys = curve.keys();
    const float first = keys.front().time, last = keys.back().time;
    // Times run from 0 on; past the last key the wrap mode repeats what the keys span (or holds the end).
    const float span = std::max(last - first, 0.0f);
    // One repeat of the keys plus a second: keys at 0 and 1 give a span of 1 and sample times from
    // 0 to 3. The added 1 keeps the range above zero for a single key at 0.
    const float end = std::max(last, 0.0f) + span + 1.0f;
    constexpr int kSamples = 4096;
    for (int i = 0; i <= kSamples; ++i) {
        float t = end * static_cast<float>(i) / kSamples;
        float v = curve.Evaluate(t);
        // Written as !(v > 0) so that NaN fails too; positive infinity is caught by isfinite.
        if (!(v > 0) || !std::isfinite(v)) fail(t, v);
    }
    // Keys can fall between two samples, so each is tried at its exact time; those before 0 are
    // skipped, as fall times start at 0.
    for (const auto& key : keys) {
        if (key.time < 0) continue;
        float v = curve.Evaluate(key.time);
        if (!(v > 0) || !std::isfinite(v)) fail(key.time, v);
    }
}

} // namespace Tessary::Scripts::Settings
