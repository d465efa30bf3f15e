#pragma once
// The device's in-app browser: nothing is shown, so it is never open over the app; a page goes to the
// engine's OpenURL (which records it and lets only web addresses leave the process), and there is no
// cache to clear.
#include "platform/browser/IInAppBrowser.h"

namespace platform::browser {

class DeviceBrowser : public IInAppBrowser {
public:
    void OpenURL(const std::string& url, const DisplayOptions& options) override;
    void ClearCache() override {}
    bool IsOpen() const override { return false; }
};

} // namespace platform::browser
