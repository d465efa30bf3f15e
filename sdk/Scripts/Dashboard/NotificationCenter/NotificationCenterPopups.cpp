#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"

#include "engine/Console.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

void NotificationCenterPopups::Awake() {
    Singleton<NotificationCenterPopups>::Awake();
    if (IsDuplicate()) return;
    AllPopUpsClosed += rt::Delegate<>::Static<&NotificationCenterPopups::EmptyHandler>();
}

void NotificationCenterPopups::CheckForMessages(bool invokeEvent) {
    (void)invokeEvent; // reported by the check that shows the popups
    if (!Data::UserDataManager::IsCreated()) return;
    auto* manager = Data::UserDataManager::Instance();
    if (!manager || !manager->UserRewardConfig || !manager->UserRewardConfig->HasPopupMessages()) return;
    engine::Console::Log("NotificationCenterPopups.cs: CheckForMessages()");
    // Showing them needs the message centre, which this build does not have yet: nothing is shown and
    // nobody is held back waiting for a close that cannot come.
    engine::Console::LogWarning("NotificationCenterPopups.cs: no message centre to show the popup messages in");
}

void NotificationCenterPopups::BeginShowingPopUps() { _popUpDisplayed = true; }

void NotificationCenterPopups::EndShowingPopUps(bool invokeEvent) {
    _popUpDisplayed = false;
    if (invokeEvent) AllPopUpsClosed.Raise();
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
