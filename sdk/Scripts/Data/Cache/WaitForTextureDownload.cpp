/*
 * Starts the cache's texture download while the base class is being constructed and hands the
 * resulting task to WaitForTask, which does the waiting.
 */
#include "sdk/Scripts/Data/Cache/WaitForTextureDownload.h"

#include "sdk/Scripts/Data/Cache/VantorCache.h"

namespace VantorSDK::Scripts::Extensions::YieldInstructions {

WaitForTextureDownload::WaitForTextureDownload(std::optional<std::string> url, bool markNonReadable)
    : WaitForTask<engine::Texture2D*>(Data::Cache::VantorCache::DownloadTextureAsync(std::move(url), markNonReadable, true)) {}

} // namespace VantorSDK::Scripts::Extensions::YieldInstructions
