#pragma once
// The way to the in-app browser plugin: calls go to the installed browser (the device's own unless a
// test installed another). Main thread only, like the plugin.
#include "platform/browser/IInAppBrowser.h"

#include <memory>

namespace platform::browser {

class InAppBrowser {
public:
    InAppBrowser() = delete;

    static void OpenURL(const std::string& url, const DisplayOptions& options);
    static void ClearCache();
    static bool IsOpen();

    // Makes browser the one that later calls reach (null: the device's own again).
    static void Install(std::shared_ptr<IInAppBrowser> browser);
    static std::shared_ptr<IInAppBrowser> Current();
    // The device's own browser again.
    static void ResetForTesting();
};

} // namespace platform::browser
