#pragma once
// The in-app browser plugin's stand-in: a page opens with a title and display options. Nothing is
// shown; the page goes to the engine's OpenURL, which records it, and the browser keeps its own record
// of what it was asked to show. Main thread only, like the plugin.
#include <string>
#include <vector>

namespace platform::browser {

struct DisplayOptions {
    std::string pageTitle;
    // The back and forward buttons of the browser's toolbar.
    bool hidesHistoryButtons = false;
    bool hidesTopBar = false;
    std::string backButtonText;
};

class InAppBrowser {
public:
    struct OpenedPage {
        std::string url;
        DisplayOptions options;
    };

    InAppBrowser() = delete;

    static void OpenURL(const std::string& url, const DisplayOptions& options);
    static void ClearCache();

    static const std::vector<OpenedPage>& OpenedPages();
    static int CacheClears();
    // Forgets the record (also done at every engine boot).
    static void Reset();
};

} // namespace platform::browser
