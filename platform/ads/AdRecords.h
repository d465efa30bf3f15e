#pragma once
// The records the advert-mediation SDK hands its callbacks: an advert's info, an error's info, the
// waterfall (the networks asked for an advert and how each answered) and a reward.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads {

// The advert formats the SDK serves.
enum class AdFormat { Rewarded, Interstitial, Banner };
const char* ToString(AdFormat format);

struct ErrorInfo;

// One network's answer in a waterfall. Credentials map texts to texts or to nested dictionaries.
struct NetworkResponseInfo {
    std::string MediatedNetworkName;
    int AdLoadState = 0; // 0 not attempted, 1 loaded, 2 failed (AdLoadStateName)
    std::int64_t LatencyMillis = 0;
    nlohmann::ordered_json Credentials = nlohmann::ordered_json::object();
    std::shared_ptr<const ErrorInfo> Error;
};

// "NotAttempted", "Loaded", "FailedToLoad"; another value as its number.
std::string AdLoadStateName(int state);

struct WaterfallInfo {
    std::string Name;
    std::string TestName;
    std::int64_t LatencyMillis = 0;
    std::vector<NetworkResponseInfo> NetworkResponses;
};

struct AdInfo {
    std::string AdUnitIdentifier;
    std::optional<std::string> NetworkName;
    std::optional<std::string> CreativeIdentifier;
    std::optional<WaterfallInfo> Waterfall;
};

struct ErrorInfo {
    int Code = 0;
    std::string Message;
    std::optional<std::string> AdLoadFailureInfo;
    int MediatedNetworkErrorCode = 0;
    std::string MediatedNetworkErrorMessage;
    std::optional<WaterfallInfo> Waterfall;
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

// What the SDK's initialisation ended with.
struct SdkConfiguration {
    bool IsSuccessfullyInitialized = false;
};

// The SDK's error codes the stand-ins use.
inline constexpr int kNoFillCode = 204;
inline constexpr int kAdNotReadyCode = -24;

} // namespace platform::ads
