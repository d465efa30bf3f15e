#pragma once
// One advert format's controller between the advert mediator and the mediation SDK: it keeps an advert
// loaded, shows it and reports how it went.
#include "platform/ads/AdRecords.h"
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Data::Model {
class IAdMetrics;
}

namespace VantorSDK::Scripts::Integrations::Ad {

enum class ControllerState : std::int32_t { Idle = 0, LoadingAd = 1, Ready = 2, ExpBackoffDelay = 3 };

class IAdController {
public:
    virtual ~IAdController() = default;

    // Whether an advert was shown; custom data goes with a full-screen advert (none when empty).
    virtual bool Show(const std::string& customData) = 0;
    virtual void Hide() = 0;
    // Stops timing the advert on screen without a word (its callbacks did not come in time).
    virtual void CancelWatchTimer() = 0;
    virtual bool AdReady() = 0;
    virtual std::string AdUnitId() const = 0;
    virtual const std::optional<platform::ads::AdInfo>& LastLoadedAdInfo() const = 0;
    virtual const std::optional<platform::ads::WaterfallInfo>& LastKnownWaterfall() const = 0;
    virtual ControllerState State() const = 0;
    virtual Data::Model::IAdMetrics& Metrics() = 0;
    // Seconds the load under way has taken so far (with the back-off before it); 0 when none is.
    virtual float AdWaitTime() const = 0;
    virtual bool AdVisible() const = 0;
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_ENUM_NAMES(VantorSDK::Scripts::Integrations::Ad::ControllerState,
              {VantorSDK::Scripts::Integrations::Ad::ControllerState::Idle, "Idle"},
              {VantorSDK::Scripts::Integrations::Ad::ControllerState::LoadingAd, "LoadingAd"},
              {VantorSDK::Scripts::Integrations::Ad::ControllerState::Ready, "Ready"},
              {VantorSDK::Scripts::Integrations::Ad::ControllerState::ExpBackoffDelay, "ExpBackoffDelay"})
RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::IAdController, "VantorSDK.Scripts.Integrations.Ad.IAdController")
