#pragma once
// Writes the time left until a UTC end time into a text label, in one of three styles, and signals the
// start and the end. Before an end time is set it counts as ended and refreshes nothing. The formats are
// fmt texts ("{0:02}" pads a number to two digits).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace VantorSDK::Scripts::UI {

class CountdownTimer : public engine::Component {
public:
    using Clock = std::chrono::system_clock;
    enum class Style : std::int32_t { Formatted = 0, MostSignificant = 1, TwoMostSignificant = 2 };

    // Editor settings.
    Style timerStyle = Style::Formatted;
    std::string prefixSuffixFormat = "{0} {1}";
    // Total hours, minutes, seconds.
    std::string timeFormat = "{0:02}H {1:02}M {2:02}S";
    // Refresh on frames whose count is a multiple of this; 0 or less refreshes every frame.
    int updateFrequencyFrames = 1;
    bool hasEndText = false;
    std::string textShownOnEnd;
    engine::Ref<engine::TextLabel> countdownText;

    rt::Event<Clock::time_point> onTimerStart;
    rt::Event<> onTimerEnd;

    void SetEndTime(Clock::time_point endTimeUtc);
    bool HasEnded() const { return _hasEnded; }

    void OnEnable() override;
    void Update() override;

    virtual std::string CombinePrefixSuffix(const std::string& prefix, const std::string& suffix);
    virtual std::string GetTimingTextFormatted(std::chrono::seconds timeLeft);
    virtual std::string GetTimingTextMostSignificant(std::chrono::seconds timeLeft);
    virtual std::string GetTimingTextTwoMostSignificant(std::chrono::seconds timeLeft);

private:
    void Refresh();
    void WriteText();

    Clock::time_point _endTimeUtc{};
    bool _hasEnded = true;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::CountdownTimer, "VantorSDK.Scripts.UI.CountdownTimer")
RT_ENUM_NAMES(VantorSDK::Scripts::UI::CountdownTimer::Style,
              {VantorSDK::Scripts::UI::CountdownTimer::Style::Formatted, "Formatted"},
              {VantorSDK::Scripts::UI::CountdownTimer::Style::MostSignificant, "MostSignificant"},
              {VantorSDK::Scripts::UI::CountdownTimer::Style::TwoMostSignificant, "TwoMostSignificant"})
