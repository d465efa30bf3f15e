// The media cache's readers of addresses: any text is refused with the cache's own errors or names one
// file directly inside the cache folder.
#include "FuzzEngine.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"

#include <filesystem>

using VantorSDK::Scripts::Data::Cache::VantorCache;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool started = [] {
        fuzz::BootedEngine();
        VantorCache::Initialize(); // names its folder at once
        return true;
    }();
    (void)started;
    const std::filesystem::path folder =
        (fuzz::ScratchFolder() / "data" / VantorCache::kCACHE_DIR_NAME).lexically_normal();
    const std::string text = fuzz::Text(data, size);
    try {
        std::string fileName, withoutExtension;
        const auto uri = VantorCache::ValidateUrl(text, fileName, withoutExtension);
        const std::filesystem::path path = VantorCache::GetCacheDiskPath(uri);
        fuzz::Require(path.parent_path() == folder, "a cache file lies directly in the cache folder");
        fuzz::Require(path.filename() != ".." && path.filename() != ".", "a cache file is a file");
    } catch (const rt::FormatException&) {
    } catch (const rt::ArgumentException&) {
    }
    // The cache's own name check, on the text as a name.
    try {
        const std::filesystem::path path = VantorCache::JoinCacheFileName(text);
        fuzz::Require(path.parent_path() == folder && path.filename() == text, "a cache name stays one file name");
    } catch (const rt::ArgumentException&) {
    }
    return 0;
}
