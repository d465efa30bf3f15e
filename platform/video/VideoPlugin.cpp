/*
 * Forwards each static call to one shared holder of the installed plugin, so CreatePlayer asks
 * whichever plugin is current at that moment; a later Install does not exchange players already
 * handed out.
 */
#include "platform/video/VideoPlugin.h"

#include "platform/InstalledService.h"
#include "platform/video/LocalVideoPlugin.h"

namespace platform::video {
namespace {
using Installed = InstalledService<IVideoPlugin, LocalVideoPlugin, ServiceThreads::MainThread>;
} // namespace

std::shared_ptr<INativeVideoPlayer> VideoPlugin::CreatePlayer() { return Installed::Current()->CreatePlayer(); }
void VideoPlugin::Install(std::shared_ptr<IVideoPlugin> plugin) { Installed::Install(std::move(plugin)); }
std::shared_ptr<IVideoPlugin> VideoPlugin::Current() { return Installed::Current(); }
void VideoPlugin::ResetForTesting() { Installed::ResetForTesting(); }

} // namespace platform::video
