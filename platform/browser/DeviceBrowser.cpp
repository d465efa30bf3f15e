/*
 * Forwards pages to the engine and drops the display options, having no toolbar.
 */
#include "platform/browser/DeviceBrowser.h"

#include "engine/Application.h"

namespace platform::browser {

void DeviceBrowser::OpenURL(const std::string& url, const DisplayOptions&) { engine::Application::OpenURL(url); }

} // namespace platform::browser
