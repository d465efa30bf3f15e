#pragma once
// An ad controller's metrics journal as its readers see it: the counts of loads, load failures, display
// failures and not-ready moments, the recent load and failure times, and the event raised for each.
#include "platform/ads/AdRecords.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/AdType.h"

#include <cstdint>
#include <string>

namespace VantorSDK::Scripts::Integrations::Ad {
class IAdController;
}

namespace VantorSDK::Scripts::Data::Model {

class IAdMetrics {
public:
    enum class MetricEventType : std::int32_t { AdLoadFailed = 0, AdNotReady = 1, DisplayFailed = 2, AdLoadSuccess = 3 };
    // The controller, its format, what happened, and the advert's and the error's records where there are.
    using AdMetricEvent = rt::Event<Integrations::Ad::IAdController*, Integrations::Ad::AdType, MetricEventType,
                                    const platform::ads::AdInfo*, const platform::ads::ErrorInfo*>;

    virtual ~IAdMetrics() = default;

    virtual AdMetricEvent& OnMetricEvent() = 0;
    virtual std::int32_t NotReadyCount() const = 0;
    virtual std::int32_t ConsecutiveNotReadyCount() const = 0;
    // Seconds over the kept times; 0 when there are none.
    virtual float AverageLoadTime() const = 0;
    virtual float MinLoadTime() const = 0;
    virtual float MaxLoadTime() const = 0;
    virtual float AverageFailTime() const = 0;
    virtual float MinFailTime() const = 0;
    virtual float MaxFailTime() const = 0;
    virtual std::int32_t LoadFailureCount() const = 0;
    virtual std::int32_t DisplayFailureCount() const = 0;
    virtual std::int32_t LoadCount() const = 0;
    virtual std::int32_t MaxConsecutiveLoadFailures() const = 0;
    // Loads over loads and load failures; 1 when there were neither.
    virtual float SuccessRatio() const = 0;
    // The journal as the text of a metrics report.
    virtual std::string ToString() const = 0;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::IAdMetrics, "VantorSDK.Scripts.Data.Model.IAdMetrics")
