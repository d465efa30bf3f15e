#pragma once
// The shared download cache for remote media (avatars, promotion banners and videos): one flat folder
// "__cache" under the persistent data path, files named after the address's file name or the SHA-256
// digest it names. A file is downloaded at most once at a time per address, through a ".temp" file that
// becomes the cache file once complete; hash-named files are checked against their digest as they
// stream in, again from disk, and once per run before a cached copy is served. The folder is bounded by
// the remote "cache_size_bytes" limit (at least 2 MiB); start-up sweeps leftover temporary files, clears
// the cache on a new application version when asked to, and deletes old media files in the persistent
// data path.
//
//   auto file = co_await VantorCache::DownloadAsync(url);           // a FileEntry of the cached file
//   auto* texture = co_await VantorCache::DownloadTextureAsync(url); // decoded, main thread only
//
// Main thread only, except where noted; existence checks, digests from disk and file reads run on
// worker threads and report back to the main thread.
#include "SharedSDK/Scripts/Hashing/Sha256Hash.h"
#include "engine/RunStatic.h"
#include "engine/rendering/Texture2D.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Cache/FileEntry.h"
#include "sdk/Scripts/Data/Cache/MediaUri.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace VantorSDK::Scripts::Data::Cache {

class VantorCache {
public:
    using Sha256Hash = SharedSDK::Scripts::Hashing::Sha256Hash;
    using FileTask = rt::Task<FileEntry>;

    static constexpr const char* kCACHE_DIR_NAME = "__cache";
    static constexpr const char* kTEMP_FILE_EXTENSION = ".temp";
    static constexpr std::int64_t kMIN_CACHE_SIZE_BYTES = 2097152;
    // The longest cache file name in bytes: with a download's unique ".XXXXXX.temp" it still fits a file
    // name of the file system (255 bytes).
    static constexpr std::size_t kMAX_FILE_NAME_BYTES = 243;
    // The most pixels a picture of each use decodes to: media (4096 × 4096) and avatars (1024 × 1024).
    static constexpr std::int64_t kMEDIA_PIXEL_BUDGET = 4096LL * 4096;
    static constexpr std::int64_t kAVATAR_PIXEL_BUDGET = 1024LL * 1024;
    // The receive buffer of hash-checked downloads.
    static constexpr std::size_t kHASH_DOWNLOAD_BUFFER_SIZE = 1024;

    // An image file that does not decode.
    class CorruptTextureException : public rt::Exception {
    public:
        CorruptTextureException(std::string url, FileEntry info, bool hasHash);
        std::string TypeFullName() const override {
            return "VantorSDK.Scripts.Data.Cache.VantorCache+CorruptTextureException";
        }
        const std::string URL;
        const FileEntry Info;
        const bool HasHash;
    };

    // A picture larger than its use allows.
    class TextureTooLargeException : public rt::Exception {
    public:
        TextureTooLargeException(const std::string& url, int width, int height, std::int64_t budget);
        std::string TypeFullName() const override {
            return "VantorSDK.Scripts.Data.Cache.VantorCache+TextureTooLargeException";
        }
    };

    VantorCache() = delete;

    // --- public ---
    // The path of the cache file for an address, whether or not it exists. ArgumentException "null or
    // empty" for a missing or empty url, FormatException for text that is no absolute address,
    // ArgumentException when the address names no usable file name.
    static std::string GetCacheDiskPath(const std::optional<std::string>& url);
    static std::string GetCacheDiskPath(const MediaUri& uri);
    // The cached file for the address, downloaded first when needed (http and https only). Failures are
    // failures of the task.
    static FileTask DownloadAsync(std::optional<std::string> url);
    // A texture decoded from the cached file (PNG or JPEG). Main thread only. allowRetryOnCorruption:
    // one removal and new download of a file without a digest name that does not decode. A picture whose
    // header names more pixels than its use allows (pixelBudget) fails with TextureTooLargeException
    // before it is decoded, and stays in the cache.
    static rt::Task<engine::Texture2D*> DownloadTextureAsync(std::optional<std::string> url, bool markNonReadable = true,
                                                             bool allowRetryOnCorruption = true,
                                                             std::int64_t pixelBudget = kMEDIA_PIXEL_BUDGET);

    // --- internal ---
    // Parses the address and gives its file name and that name without its extension.
    static MediaUri ValidateUrl(const std::string& url, std::string& fileName, std::string& fileNameWithoutExtension);
    // The cache file name of an address: the digest's hexadecimal form and the extension for a digest
    // name, else the last segment unchanged.
    static std::string CacheFileNameOf(const MediaUri& uri);
    // The one way from a cache file name to a path: exactly one non-empty component (no separators, no
    // "." or "..", no NUL or control characters, at most kMAX_FILE_NAME_BYTES), inside the cache
    // folder; ArgumentException otherwise.
    static std::string JoinCacheFileName(const std::string& fileName);
    // The start-up hook (after the first scene).
    static void Initialize();
    static rt::Task<void> Trim(bool initializing);
    static void CleanOldMediaFiles();
    static void ClearCache();
    static FileTask DownloadWithoutHashAsync(MediaUri uri);
    static FileTask DownloadWithHashAsync(MediaUri uri, std::optional<Sha256Hash> hash);

    // --- state (main thread; IsIdle any thread) ---
    static const std::string& CacheDir() { return *_cacheDir; }
    static std::int64_t UsedBytes() { return _usedBytes; }
    static std::int64_t MaximumSizeBytes() { return _maximumSizeBytes; }
    static std::int64_t FreeBytes();
    static bool IsReady() { return _isReady; }
    // Start-up could not make the cache folder: requests fail at once.
    static bool HasFailedToStart() { return !_startupFailure->empty(); }
    static bool IsIdle();
    static const std::set<std::string>& VerifiedHashes() { return *_verifiedHashes; }
    // Downloads registered now (any thread).
    static std::size_t DownloadsInProgressCount();
    // Downloads this run started over the network: a request served from the cache starts none.
    static std::int64_t DownloadsStarted() { return _downloadsStarted; }

private:
    struct Pending {
        FileTask task;
        std::string diskPath;
    };

    static rt::Task<void> InitializeAsync();
    static FileTask DownloadCoreAsync(std::string url, MediaUri uri, std::optional<Sha256Hash> hash);
    static rt::Task<engine::Texture2D*> DownloadTextureCoreAsync(std::optional<std::string> url, bool markNonReadable, std::int64_t pixelBudget,
                                                                 bool allowRetryOnCorruption);
    static void CheckCacheFileName(const std::string& fileName);
    static void Unregister(const std::string& url, const FileTask& task);
    static void AfterDownload(const FileEntry& file);
    // A new empty file beside cachePath, of a name no other download uses (this program's or another's
    // on the same folder), ending in ".temp".
    static std::string NewTemporaryFile(const std::string& cachePath);
    static void ThrowIfNotStarted();

    static inline std::mutex Lock;
    // The cache's state in this run.
    static inline engine::RunStatic<std::set<std::string>> _verifiedHashes;
    static inline engine::RunStatic<std::map<std::string, Pending>> _downloadsInProgress; // by the URL text as given
    static inline engine::RunStatic<std::string> _cacheDir;
    static inline engine::RunStatic<std::int64_t> _usedBytes{std::int64_t(0)};
    static inline engine::RunStatic<std::int64_t> _downloadsStarted{std::int64_t(0)};
    static inline engine::RunStatic<std::int64_t> _maximumSizeBytes{std::int64_t(0)};
    static inline engine::RunStatic<bool> _isReady{false};
    static inline engine::RunStatic<std::string> _startupFailure;
    static inline engine::RunStatic<bool> _trimRequested{false};
    static inline engine::RunStatic<rt::Task<void>> _startup;
};

} // namespace VantorSDK::Scripts::Data::Cache

RT_TYPE_NAME(VantorSDK::Scripts::Data::Cache::VantorCache, "VantorSDK.Scripts.Data.Cache.VantorCache")
RT_TYPE_NAME(VantorSDK::Scripts::Data::Cache::VantorCache::CorruptTextureException,
             "VantorSDK.Scripts.Data.Cache.VantorCache+CorruptTextureException")
