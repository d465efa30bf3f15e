#pragma once
// The server's pop-up messages: the reward configuration's message-center data names them under
// "popupMessages" ({key: {"mid", "type"}}), and a check opens them one after another in the message
// center's reduced frame, waiting for the player to close each, then tells its caller that all are
// closed. It runs after the first loading screen on the dashboard (unless a push named a message), when
// the app regains focus there, after a finished level, and after a push-opened message center closed.
//
// A check never holds its caller past its messages: an entry that is not a map, or whose "type" is not
// text, is skipped with a line; a pop-up refused or not loaded in time is not waited for (one that timed
// out closes the message center); PopUpDisplayed is cleared and AllPopUpsClosed raised (when asked)
// however the check ends.
#include "engine/RunStatic.h"
#include "runtime/BoundTask.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

class NotificationCenterManager;

class NotificationCenterPopups : public General::Singleton<NotificationCenterPopups> {
public:
    struct PopUpMessage {
        std::int32_t MessageId = 0;
        std::string MessageType;
    };

    static constexpr int kNC_POPUP_MESSAGE_TIMEOUT_MS = 30000;

    // Raised when a check that was asked to report has shown all its popups.
    rt::Event<> AllPopUpsClosed;
    // Pop-ups may show: set when the loading screen first transitions out, never cleared.
    static inline engine::RunStatic<bool> _readyToPopUp{false};
    // A push named a message to open; the automatic check after the loading screen no longer runs.
    static inline engine::RunStatic<bool> PushNotificationPopupAvailable{false};

    // Starts a check for popups (not awaited). A caller reads PopUpDisplayed right after the call to
    // learn whether to wait for AllPopUpsClosed, raised at the end when invokeEvent. Without a user data
    // manager, a reward configuration or popup messages the check ends at once and touches nothing.
    void CheckForMessages(bool invokeEvent);
    // Opens one message (not awaited).
    void OpenPopUpMessage(PopUpMessage message);
    // Completes when the message center closes: its normal frame back, a paused game resumed when
    // asked, a new check started when asked. Cancelled when the message center is destroyed first.
    static rt::Task<> WaitForPopupClose(NotificationCenterManager* nc, bool checkForMessages, bool unpauseGame);
    static bool CanPopUp() { return *_readyToPopUp; }

    // A check is under way and has popups to show.
    bool PopUpDisplayed() const { return _popUpDisplayed; }
    // The two ends of a check that shows popups: from the first popup on, PopUpDisplayed is set; after
    // the last one closed it is cleared and AllPopUpsClosed raised when the check's caller asked.
    void BeginShowingPopUps();
    void EndShowingPopUps(bool invokeEvent);

    // The last check started (tests wait on it).
    rt::Task<> pending;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void EmptyHandler() {}
    void OnLoadingScreenTransitionOut(bool firstLoad);
    rt::BoundTask<> RunCheck(nlohmann::ordered_json messages, bool invokeEvent);
    // True once the pop-up is shown; false when it was refused, failed, closed or timed out.
    rt::BoundTask<bool> OpenPopUpMessageAsync(PopUpMessage message);

    bool _popUpDisplayed = false;
    bool _isOpeningPopupMessage = false;
};

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterPopups,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterPopups")
