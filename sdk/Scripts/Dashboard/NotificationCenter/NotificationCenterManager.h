#pragma once
// The message center's scene component. So far only the argument object that travels with every
// message and link of the page, so that the handlers reach the manager that received it.
#include "engine/Ref.h"
#include "runtime/EventArgs.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

class NotificationCenterManager : public General::SingleInstance<NotificationCenterManager> {
public:
    class NotificationCenterArgs : public rt::EventArgs {
    public:
        explicit NotificationCenterArgs(NotificationCenterManager* manager) : _manager(manager) {}
        // The manager that received the message; null once it is gone.
        NotificationCenterManager* NotificationCenter() const { return _manager.Get(); }

    private:
        engine::Ref<NotificationCenterManager> _manager;
    };
};

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterManager")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager::NotificationCenterArgs,
             "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterManager.NotificationCenterArgs")
