/*
 * Compares the wall clock with a stored end time and writes the difference to the label.
 * SetEndTime starts a countdown; OnEnable and Update then go through Refresh, which detects the
 * end, raises onTimerEnd once and rewrites the text. Because nothing is counted down frame by
 * frame, time spent disabled still passes.
 */
#include "sdk/Scripts/UI/CountdownTimer.h"

#include "engine/Time.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

namespace VantorSDK::Scripts::UI {

namespace {
struct Parts {
    long long days, hours, minutes, seconds;
};
// 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds.
Parts Split(std::chrono::seconds t) {
    const long long total = t.count();
    return {total / 86400, total / 3600 % 24, total / 60 % 60, total % 60};
}
std::string Unit(long long value, const char* singular, const char* plural) { return value == 1 ? singular : plural; }
} // namespace

// The label is already up to date when onTimerStart is raised. An end time in the past still
// starts the timer; the next Refresh then ends it.
void CountdownTimer::SetEndTime(Clock::time_point endTimeUtc) {
    _endTimeUtc = endTimeUtc;
    _hasEnded = false;
    WriteText();
    onTimerStart.Raise(endTimeUtc);
}

void CountdownTimer::OnEnable() { Refresh(); }

void CountdownTimer::Update() {
    if (updateFrequencyFrames > 0 && engine::Time::frameCount() % updateFrequencyFrames != 0) return;
    Refresh();
}

void CountdownTimer::Refresh() {
    if (_hasEnded) return;
    if (engine::WallClock::UtcNow() >= _endTimeUtc) {
        // Set before the event is raised, so a handler may call SetEndTime to start again: its
        // reset of the flag survives, and the WriteText below shows the new countdown.
        _hasEnded = true;
        onTimerEnd.Raise();
    }
    WriteText();
}

void CountdownTimer::WriteText() {
    std::string text;
    if (_hasEnded && hasEndText) {
        text = textShownOnEnd;
    } else {
        const auto now = engine::WallClock::UtcNow();
        // Never negative, and cut to whole seconds: 59.9 seconds left shows as 59, and the final
        // second shows as 0.
        const auto left = now >= _endTimeUtc ? std::chrono::seconds(0)
                                             : std::chrono::duration_cast<std::chrono::seconds>(_endTimeUtc - now);
        switch (timerStyle) {
        case Style::Formatted: text = GetTimingTextFormatted(left); break;
        case Style::MostSignificant: text = GetTimingTextMostSignificant(left); break;
        case Style::TwoMostSignificant: text = GetTimingTextTwoMostSignificant(left); break;
        default: throw rt::ArgumentOutOfRangeException("timerStyle", "not a countdown style");
        }
    }
    if (countdownText) countdownText->SetText(std::move(text));
}

std::string CountdownTimer::CombinePrefixSuffix(const std::string& prefix, const std::string& suffix) {
    return rt::Format(prefixSuffixFormat, prefix, suffix);
}

std::string CountdownTimer::GetTimingTextFormatted(std::chrono::seconds timeLeft) {
    const Parts p = Split(timeLeft);
    // Days are folded into the hours, so 1 day, 2 hours, 3 minutes and 4 seconds gives "26H 03M
    // 04S" with the default timeFormat.
    return CombinePrefixSuffix(rt::Format(timeFormat, p.days * 24 + p.hours, p.minutes, p.seconds), "");
}

// Shows the largest unit alone, rounded down: 7199 seconds, one short of two hours, reads "1
// hour".
std::string CountdownTimer::GetTimingTextMostSignificant(std::chrono::seconds timeLeft) {
    const Parts p = Split(timeLeft);
    const long long totalMinutes = timeLeft.count() / 60, totalHours = timeLeft.count() / 3600;
    if (totalMinutes < 1) return CombinePrefixSuffix(rt::Format("{0}", p.seconds), Unit(p.seconds, "second", "seconds"));
    if (totalMinutes < 60) return CombinePrefixSuffix(rt::Format("{0}", p.minutes), Unit(p.minutes, "minute", "minutes"));
    if (totalHours < 24) return CombinePrefixSuffix(rt::Format("{0}", p.hours), Unit(p.hours, "hour", "hours"));
    if (p.days <= 0) return CombinePrefixSuffix("?", "days");
    return CombinePrefixSuffix(rt::Format("{0}", p.days), Unit(p.days, "day", "days"));
}

// Shows two neighbouring units and drops the rest: 90 seconds gives "1m 30s", 93784 seconds gives
// "1d 2h".
std::string CountdownTimer::GetTimingTextTwoMostSignificant(std::chrono::seconds timeLeft) {
    const Parts p = Split(timeLeft);
    const long long totalHours = timeLeft.count() / 3600;
    std::string text;
    if (totalHours < 1)
        text = rt::Format("{0}m {1}s", p.minutes, p.seconds);
    else if (totalHours < 24)
        text = rt::Format("{0}h {1}m", p.hours, p.minutes);
    else
        text = p.days > 0 ? rt::Format("{0}d {1}h", p.days, p.hours) : "?";
    return CombinePrefixSuffix(text, "");
}

} // namespace VantorSDK::Scripts::UI
