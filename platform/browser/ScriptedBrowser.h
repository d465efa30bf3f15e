#pragma once
// The in-app browser of the tests: a record of every page asked for, with its options, and of the cache
// clears. Pages still go on to the engine's OpenURL, as on the device. A page keeps the browser open
// over the app until the test closes it, as the player would.
#include "platform/browser/DeviceBrowser.h"

#include <vector>

namespace platform::browser {

class ScriptedBrowser : public DeviceBrowser {
public:
    struct OpenedPage {
        std::string url;
        DisplayOptions options;
    };

    void OpenURL(const std::string& url, const DisplayOptions& options) override;
    void ClearCache() override;
    bool IsOpen() const override { return _open; }

    // --- test controls ---
    const std::vector<OpenedPage>& OpenedPages() const { return _opened; }
    int CacheClears() const { return _cacheClears; }
    // The player closes the browser.
    void Close() { _open = false; }

private:
    std::vector<OpenedPage> _opened;
    int _cacheClears = 0;
    bool _open = false;
};

} // namespace platform::browser
