#pragma once
// The window that celebrates points a gift or a streak-points claim added: it shows the amount and counts
// the balance from the old to the new value over the claim's duration (unscaled time, ease-in
// quadratic), then closes itself. This is its least form: the amount, the count-up and the close; the
// coin stream, the dashboard display copy and the clip's hooks come with the reward windows.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <optional>

namespace VantorSDK::Scripts::Popups {

class RedeemVantorPointGiftWindow : public engine::Component {
public:
    static constexpr const char* kLOG_IN_TO_SEE = "Log in to see!";

    // Raised on close with whether the count-up played to its end.
    rt::Event<bool> onWindowClosed;
    engine::Ref<engine::TextLabel> redeemedPointAmountText;
    // The balance as it counts up.
    engine::Ref<engine::TextLabel> pointsText;
    float defaultCoinStreamDuration = 2.0f;

    // The balances before and after and the count-up's length (the default when none is given).
    void SetComplete(std::optional<std::int32_t> previousPoints, std::optional<std::int32_t> newPoints,
                     std::optional<float> duration);
    void CloseAndDestroy();

    bool IsComplete() const { return _complete; }
    std::optional<std::int32_t> PreviousPoints() const { return _previousPoints; }
    std::optional<std::int32_t> NewPoints() const { return _newPoints; }
    float Duration() const { return _duration; }
    // The balance the count-up shows now.
    std::int32_t ShownPoints() const { return _shownPoints; }

    void Update() override;

private:
    std::optional<std::int32_t> _previousPoints, _newPoints;
    float _duration = 0;
    float _elapsed = 0;
    std::int32_t _shownPoints = 0;
    bool _complete = false;
    bool _playedStreamFlag = false;
    bool _closed = false;
};

} // namespace VantorSDK::Scripts::Popups

RT_TYPE_NAME(VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow, "VantorSDK.Scripts.Popups.RedeemVantorPointGiftWindow")
