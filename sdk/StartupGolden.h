#pragma once
// The start-up of every program built on the SDK, as its tests pin it: the hooks of each phase in the
// order they run, and the linked-singleton marks in scan order ("linked class <- the class whose wake
// creates it"). A change of the start-up order changes this list and the documents that describe it.
#include "engine/Engine.h"
#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"

#include <ostream>
#include <string>
#include <vector>

namespace VantorSDK::testing {

struct StartupList {
    std::vector<std::string> subsystemRegistration, beforeSceneLoad, afterSceneLoad, linkMarks;
    friend bool operator==(const StartupList&, const StartupList&) = default;
};

inline StartupList GoldenStartup() {
    return {
        {"VantorSDK.SetReaderHooks"},
        {"TimeEx.Install"},
        {"AddressableBootstrapper.Initialize", "Prefs.SetFirstRunValue", "DeepLinkManager.Initialize", "PrivacyManager.Initialize",
         "UserAvatarList.Initialize", "VantorCache.Initialize", "ThreadDetect.InitMainThread", "ThreadHelper.Poller"},
        {"VantorSDK.Scripts.DeepLinking.AppRedirect <- VantorSDK.Scripts.General.RootSingleton",
         "VantorSDK.Scripts.Framework.CustomPlayerLoop <- VantorSDK.Scripts.General.RootSingleton",
         "VantorSDK.Scripts.Notifications.LocalNotificationManager <- VantorSDK.Scripts.FirebaseScripts.FirebaseManager",
         "VantorSDK.Scripts.Logging.ULog.QueuedLogMessages <- VantorSDK.Scripts.FirebaseScripts.FirebaseManager",
         "VantorSDK.Scripts.General.EmulatorChecker <- VantorSDK.Scripts.FirebaseScripts.FirebaseManager",
         "VantorSDK.Scripts.Notifications.NotificationHandler <- VantorSDK.Scripts.Notifications.LocalNotificationManager",
         "VantorSDK.Scripts.Notifications.NotificationEventManager <- VantorSDK.Scripts.Notifications.NotificationHandler"},
    };
}

// The list of the running engine.
inline StartupList StartupOf(const engine::Engine& engine) {
    using engine::StartupPhase;
    using Scripts::Attributes::LinkedSingletonAttribute;
    StartupList list{engine.startup().NamesOf(StartupPhase::SubsystemRegistration),
                     engine.startup().NamesOf(StartupPhase::BeforeSceneLoad),
                     engine.startup().NamesOf(StartupPhase::AfterSceneLoad),
                     {}};
    for (const auto& mark : LinkedSingletonAttribute::Marks())
        for (const auto& target : mark.linkedToNames) list.linkMarks.push_back(mark.typeName + " <- " + target);
    return list;
}

inline void PrintTo(const StartupList& list, std::ostream* out) {
    auto print = [out](const char* what, const std::vector<std::string>& names) {
        *out << what << ":";
        for (const auto& name : names) *out << "\n  " << name;
        *out << "\n";
    };
    print("SubsystemRegistration", list.subsystemRegistration);
    print("BeforeSceneLoad", list.beforeSceneLoad);
    print("AfterSceneLoad", list.afterSceneLoad);
    print("link marks", list.linkMarks);
}

} // namespace VantorSDK::testing
