#pragma once
// The in-app browser plugin, as the system uses it: a page opens with a title and display options, the
// browser says whether it is showing a page over the app, and its cache can be cleared. Main thread only,
// like the plugin.
//
// Implementations: DeviceBrowser (pages go to the engine's OpenURL; the default) and ScriptedBrowser
// (test controls). InAppBrowser reaches whichever is installed.
#include <string>

namespace platform::browser {

struct DisplayOptions {
    std::string pageTitle;
    // The back and forward buttons of the browser's toolbar.
    bool hidesHistoryButtons = false;
    bool hidesTopBar = false;
    std::string backButtonText;
};

class IInAppBrowser {
public:
    virtual ~IInAppBrowser() = default;
    virtual void OpenURL(const std::string& url, const DisplayOptions& options) = 0;
    virtual void ClearCache() = 0;
    // A page is showing over the app (from an open until the player closes the browser).
    virtual bool IsOpen() const = 0;
};

} // namespace platform::browser
