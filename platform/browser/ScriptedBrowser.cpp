/*
 * Records each page before forwarding it to DeviceBrowser; cache clears are counted and go no
 * further.
 */
#include "platform/browser/ScriptedBrowser.h"

namespace platform::browser {

void ScriptedBrowser::OpenURL(const std::string& url, const DisplayOptions& options) {
    _opened.push_back({url, options});
    _open = true;
    DeviceBrowser::OpenURL(url, options);
}

void ScriptedBrowser::ClearCache() { ++_cacheClears; }

} // namespace platform::browser
