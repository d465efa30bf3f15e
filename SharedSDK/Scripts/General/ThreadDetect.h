#pragma once
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::General {

// Knows which thread is the main thread and lets operations refuse to run anywhere else.
class ThreadDetect {
public:
    ThreadDetect() = delete;

    static bool IsMainThread();
    // Off the main thread: InvalidOperationException "must be executed on main thread".
    static void ThrowIfNotMainThread();
    // On the main thread: InvalidOperationException "must be executed off the main thread".
    static void ThrowIfMainThread();
    // Start-up hook after the first scene: makes sure the main thread is recorded by then.
    static void InitMainThread();
};

} // namespace SharedSDK::Scripts::General

RT_TYPE_NAME(SharedSDK::Scripts::General::ThreadDetect, "SharedSDK.Scripts.General.ThreadDetect")
