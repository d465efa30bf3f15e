#pragma once
// The server's popup messages, shown one after another in the message centre. The message centre is
// not part of this build yet, so this is the popups' bookkeeping only: a check looks whether the reward
// configuration carries popup messages and shows none; PopUpDisplayed and AllPopUpsClosed are what a
// caller (the game bridge's continue) waits on, and the message centre drives them once it exists.
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

class NotificationCenterPopups : public General::Singleton<NotificationCenterPopups> {
public:
    // Raised when a check that was asked to report has shown all its popups.
    rt::Event<> AllPopUpsClosed;

    // Starts a check for popups. A caller reads PopUpDisplayed right after the call to learn whether to
    // wait for AllPopUpsClosed. Without a user data manager, a reward configuration or popup messages
    // the check ends at once and touches nothing.
    void CheckForMessages(bool invokeEvent);

    // A check is under way and has popups to show.
    bool PopUpDisplayed() const { return _popUpDisplayed; }

    // The two ends of a check that shows popups: from the first popup on, PopUpDisplayed is set; after
    // the last one closed it is cleared and AllPopUpsClosed raised when the check's caller asked.
    void BeginShowingPopUps();
    void EndShowingPopUps(bool invokeEvent);

    void Awake() override;

private:
    static void EmptyHandler() {}
    bool _popUpDisplayed = false;
};

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterPopups,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterPopups")
