#include "platform/browser/InAppBrowser.h"

#include "engine/Application.h"
#include "engine/StartupHooks.h"

namespace platform::browser {

namespace {
std::vector<InAppBrowser::OpenedPage> g_opened;
int g_cacheClears = 0;
} // namespace

void InAppBrowser::OpenURL(const std::string& url, const DisplayOptions& options) {
    g_opened.push_back({url, options});
    engine::Application::OpenURL(url);
}

void InAppBrowser::ClearCache() { ++g_cacheClears; }

const std::vector<InAppBrowser::OpenedPage>& InAppBrowser::OpenedPages() { return g_opened; }

int InAppBrowser::CacheClears() { return g_cacheClears; }

void InAppBrowser::Reset() {
    g_opened.clear();
    g_cacheClears = 0;
}

ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "InAppBrowser reset", [] { InAppBrowser::Reset(); });

} // namespace platform::browser
