/*
 * Keeps downloaded media in one folder, named after the last segment of their addresses, and hands
 * out FileEntry records for them. Start-up prepares the folder, clears leftovers, applies the size
 * limit and then sets _isReady, which downloads wait for. DownloadAsync validates the address,
 * DownloadCoreAsync joins or queues requests that concern the same file, and one of two workers
 * answers from the cache or fetches through a temporary file that is renamed at the end. Lock
 * guards _downloadsInProgress, and trimming goes ahead just when that map is empty. Textures are
 * decoded on top of the same downloads.
 */
#include "sdk/Scripts/Data/Cache/VantorCache.h"

#include "SharedSDK/Scripts/Extensions/WebRequestExtensions.h"
#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/DownloadHandlerFile.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "engine/rendering/ImageConversion.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/Cache/DownloadHandlerFileHash.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <stdio.h> // renameat2

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace VantorSDK::Scripts::Data::Cache {

namespace fs = std::filesystem;
using FirebaseScripts::FirebaseManager;
using FirebaseScripts::RemoteConfig;
using Logging::LogPrefixer;
using Logging::ULog;
using SharedSDK::Scripts::Extensions::WebRequestExtensions;

namespace {

const LogPrefixer& Log() { return LogPrefixer::Get("VantorCache"); }

// Path.GetFileName: the part after the last '/'.
std::string FileNameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Path.GetFileNameWithoutExtension.
std::string WithoutExtension(const std::string& path) {
    std::string name = FileNameOf(path);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Path.GetExtension: from the last '.' of the file name; "" without one or when the '.' ends it.
std::string ExtensionOf(const std::string& path) {
    std::string name = FileNameOf(path);
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return name.substr(dot);
}

// Strips dots and slashes from both ends: ".png/" gives "png", and text made up of nothing else
// gives "".
std::string TrimDotsAndSlashes(const std::string& text) {
    auto first = text.find_first_not_of("./");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of("./");
    return text.substr(first, last - first + 1);
}

void DeleteFile(const std::string& path) {
    std::error_code ec;
    // remove does not treat a file that is already gone as an error, so deleting twice is
    // harmless.
    fs::remove(path, ec);
    if (ec) throw rt::IOException("Could not delete '" + path + "': " + ec.message());
}

// Moves the finished temporary file onto the cache name; a file already there is the platform's error.
void MoveFile(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE makes the test for an existing target and the move one step, so a file that
    // turns up at the last moment is not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    int error = errno;
    if (error == EEXIST) throw rt::IOException("Cannot create a file when that file already exists: '" + to + "'");
    // EINVAL and ENOSYS are the answers when the flag or the call is not supported. They lead to
    // the separate check and rename below; other errors end the move here.
    if (error != EINVAL && error != ENOSYS) throw rt::IOException("Could not move '" + from + "' to '" + to + "': " + std::strerror(error));
    // A file system without the no-replace form.
    if (FileEntry::Of(to).Exists || fs::exists(to)) throw rt::IOException("Cannot create a file when that file already exists: '" + to + "'");
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) throw rt::IOException("Could not move '" + from + "' to '" + to + "': " + ec.message());
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

RemoteConfig& Config() {
    // A missing instance becomes an exception, so callers can use the reference without a null
    // test.
    auto* config = RemoteConfig::Instance();
    if (!config) throw rt::InvalidOperationException("remote configuration is not available");
    return *config;
}

// Completes the source with the download's file or failure.
void Forward(const rt::Task<FileEntry>& work, rt::TaskCompletionSource<FileEntry> source) {
    // Success, failure and anything else each complete the source, so requests waiting on it are
    // released however the work ends.
    auto forwarded = work.ContinueWith([source](rt::Task<FileEntry> done) mutable {
        if (done.IsCompletedSuccessfully())
            source.TrySetResult(done.GetResult());
        else if (done.IsFaulted())
            source.TrySetException(done.Exception()->InnerExceptions());
        else
            source.TrySetCanceled();
    });
    rt::Forget(forwarded, "VantorCache.Forward");
}

// Disposes the request (and so lets its handler go) on every way out of a download.
struct DisposeOnExit {
    std::shared_ptr<engine::WebRequest> request;
    ~DisposeOnExit() {
        if (request) request->Dispose();
    }
};

} // namespace

// --- CorruptTextureException ---

VantorCache::CorruptTextureException::CorruptTextureException(std::string url, FileEntry info, bool hasHash)
    : rt::Exception(rt::Format("could not create texture from '{0}' with {1} bytes", url, info.Length)),
      URL(std::move(url)), Info(std::move(info)), HasHash(hasHash) {}

VantorCache::TextureTooLargeException::TextureTooLargeException(const std::string& url, int width, int height,
                                                                std::int64_t budget)
    : rt::Exception(rt::Format("the picture '{0}' is {1} x {2} pixels, more than the {3} pixels its use allows", url,
                               width, height, budget)) {}

// --- state ---

std::int64_t VantorCache::FreeBytes() { return std::max<std::int64_t>(0, _maximumSizeBytes - _usedBytes); }

bool VantorCache::IsIdle() {
    // The map changes under the same lock, so the answer is right when it is read but may be out
    // of date as soon as the lock is released.
    std::lock_guard lock(Lock);
    return _downloadsInProgress->empty();
}

std::size_t VantorCache::DownloadsInProgressCount() {
    std::lock_guard lock(Lock);
    return _downloadsInProgress->size();
}

// --- names ---

MediaUri VantorCache::ValidateUrl(const std::string& url, std::string& fileName, std::string& fileNameWithoutExtension) {
    MediaUri uri = MediaUri::Parse(url);
    fileName = uri.LastSegment();
    fileNameWithoutExtension = WithoutExtension(fileName);
    if (fileName.empty()) throw rt::ArgumentException("empty or null filename");
    // Names such as ".png" end up here, and so do paths ending in '/': for "b/" WithoutExtension
    // finds nothing after the slash.
    if (fileNameWithoutExtension.empty()) throw rt::ArgumentException("filename without extension is null or empty");
    return uri;
}

std::string VantorCache::CacheFileNameOf(const MediaUri& uri) {
    std::string segment = uri.LastSegment();
    std::optional<Sha256Hash> hash;
    // A segment whose stem is a hash is renamed to the hash's own Value() plus the extension, so
    // the disk name does not depend on how the address spelled it. Without an extension the name
    // ends in '.', and WithoutExtension still gets the hash back from it.
    if (Sha256Hash::IsHash(WithoutExtension(segment), hash))
        return hash->Value() + "." + TrimDotsAndSlashes(ExtensionOf(segment));
    return segment;
}

void VantorCache::CheckCacheFileName(const std::string& fileName) {
    // The lambda throws on each call, so a check further down is reached just by names that passed
    // those before it.
    auto refuse = [&](const char* why) {
        throw rt::ArgumentException("'" + fileName + "' cannot name a file in the media cache: " + why, "fileName");
    };
    if (fileName.empty()) refuse("it is empty");
    if (fileName == "." || fileName == "..") refuse("it names a folder");
    // The length is counted in bytes, not characters, so a name with multi-byte characters reaches
    // the limit sooner.
    if (fileName.size() > kMAX_FILE_NAME_BYTES) refuse("it is too long");
    for (unsigned char c : fileName) {
        if (c == '/' || c == '\\') refuse("it holds a path separator");
        if (c < 0x20 || c == 0x7F) refuse("it holds a control character");
    }
}

std::string VantorCache::JoinCacheFileName(const std::string& fileName) {
    CheckCacheFileName(fileName);
    if (_cacheDir->empty()) throw rt::InvalidOperationException("the media cache has not been started");
    // lexically_normal works on the text alone and does not touch the disk, so the file need not
    // exist yet.
    const fs::path folder = fs::path(*_cacheDir).lexically_normal();
    const fs::path joined = (folder / fileName).lexically_normal();
    // A second test that does not depend on the character checks: once normalised, the path must
    // lie directly in the cache folder under exactly the given name.
    if (joined.parent_path() != folder || joined.filename() != fileName)
        throw rt::ArgumentException("'" + fileName + "' cannot name a file in the media cache: it leads outside the cache folder",
                                    "fileName");
    return joined.string();
}

std::string VantorCache::GetCacheDiskPath(const std::optional<std::string>& url) {
    if (!url || url->empty()) throw rt::ArgumentException("null or empty", "url");
    return GetCacheDiskPath(MediaUri::Parse(*url));
}

std::string VantorCache::GetCacheDiskPath(const MediaUri& uri) { return JoinCacheFileName(CacheFileNameOf(uri)); }

// --- start-up ---

void VantorCache::Initialize() { (*_startup) = InitializeAsync(); }

rt::Task<void> VantorCache::InitializeAsync() {
    (*_cacheDir) = (fs::path(engine::Application::persistentDataPath()) / kCACHE_DIR_NAME).string();
    std::error_code ec;
    // A link in the folder's place could lead the cache's writes and deletions anywhere.
    if (fs::is_symlink(*_cacheDir, ec)) {
        ULog::LogErrorThreadSafeQueued("VantorCache: the cache directory is a link; the cache does not use it");
        (*_startupFailure) = "its folder '" + (*_cacheDir) + "' is a link, not a folder of its own";
        // Leaves without setting _isReady. Downloads stop waiting because of _startupFailure,
        // whose text goes into their error.
        co_return;
    }
    // is_directory follows links, which is why the link test has to come before it.
    if (!fs::is_directory(*_cacheDir, ec)) {
        ULog::LogLongThreadSafeQueued("VantorCache: cache directory does not exist, creating");
        std::error_code created;
        fs::create_directories(*_cacheDir, created);
        // The folder itself is tested rather than the error code, so a folder that someone else
        // created in the meantime counts as success.
        if (fs::is_directory(*_cacheDir, ec)) {
            ULog::LogLongThreadSafeQueued("VantorCache: cache directory created");
        } else {
            ULog::LogErrorThreadSafeQueued("VantorCache: cache directory was NOT created");
            // Without its folder the cache cannot work: requests fail at once rather than wait.
            (*_startupFailure) = "its folder '" + (*_cacheDir) + "' could not be created" +
                              (created ? ": " + created.message() : std::string());
            co_return;
        }
    }
    // Downloads wait in DownloadCoreAsync while this is false, which keeps new ones away from the
    // clearing and trimming below.
    _isReady = false;

    // Old files in the data folder are a side matter: a failure is logged and start-up goes on.
    try {
        CleanOldMediaFiles();
    } catch (...) {
        Log().Log(std::current_exception(), "CacheInitialize/ClearPersistentDir");
    }

    // The failure is kept instead of handled in the catch, because the shutdown test comes first.
    // A failed wait then skips the version check but not the trim.
    std::exception_ptr failure;
    try {
        auto ready = FirebaseManager::WaitForReadyAsync(true);
        FirebaseManager* manager = co_await ready;
        (void)manager;
    } catch (...) {
        failure = std::current_exception();
    }
    // The application is ending: the cache never becomes ready.
    if (!engine::Application::isPlaying() || FirebaseManager::IsShuttingDown()) co_return;
    if (!failure) {
        try {
            auto& config = Config();
            if (config.ClearCacheOnNewVersion() && config.IsUpdatedVersion) {
                Log().LogWarning("game version updated, wiping cache");
                // ClearCache leaves _usedBytes alone; the Trim that follows counts the folder
                // afresh.
                ClearCache();
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) Log().Log(failure, "CacheInitialize/ClearNewVersion");

    std::exception_ptr trimFailure;
    try {
        auto trim = Trim(true);
        co_await trim;
        // Trim sets both numbers, so the share in use is worked out after it: 50 used of 200 gives
        // 25.00%.
        const float used = static_cast<float>(_usedBytes) / static_cast<float>(_maximumSizeBytes) * 100.0f;
        Log().Log(rt::Format("initialized, {0:.2f}% used, {1} bytes free", used, FreeBytes()));
    } catch (...) {
        trimFailure = std::current_exception();
    }
    if (trimFailure) Log().Log(trimFailure, "CacheInitialize");
    // Set even if a step above failed and was logged, since downloads would otherwise go on
    // waiting.
    _isReady = true;
}

// Counts the folder afresh, applies the configured limit and deletes the files unused for longest
// until some space is free. Leftover temporary files go first, so that they are neither counted
// nor compete with real entries. It gives up without an error when a download is registered;
// Unregister starts it again if a trim was requested.
rt::Task<void> VantorCache::Trim(bool initializing) {
    auto ready = FirebaseManager::WaitForReadyAsync(false);
    FirebaseManager* manager = co_await ready;
    (void)manager;
    // Never while a download is registered: it would meet that download's temporary file.
    if (!engine::Application::isPlaying() || !IsIdle()) co_return;

    // Just at start-up, when downloads are still held back by _isReady, does a temporary file have
    // to be a leftover and not one in use.
    if (initializing) {
        for (const auto& file : FileEntry::ListFiles(*_cacheDir)) {
            if (file.Extension != kTEMP_FILE_EXTENSION || file.IsReadOnly) continue;
            try {
                // The try is inside the loop, so one file that cannot be deleted does not keep the
                // others.
                DeleteFile(file.FullName);
            } catch (...) {
                Log().Log(std::current_exception(), "InitialTrim/temp");
                Log().LogError("could not delete " + file.Name);
            }
        }
    }

    // The folder is listed again because the loop above may have removed files from it.
    auto files = FileEntry::ListFiles(*_cacheDir);
    // The file unused for longest comes first. The stable sort keeps the name order from ListFiles
    // for equal times, so the choice is repeatable.
    std::stable_sort(files.begin(), files.end(),
                     [](const FileEntry& a, const FileEntry& b) { return a.LastAccessTimeUtc < b.LastAccessTimeUtc; });
    // The running total is replaced by what is really on disk, which also corrects any drift from
    // earlier additions and subtractions.
    _usedBytes = 0;
    for (const auto& file : files) _usedBytes += file.Length;

    const std::int64_t configured = Config().CacheSizeBytes();
    _maximumSizeBytes = configured;
    // A limit below the minimum is raised to it; there is no upper bound here.
    if (configured < kMIN_CACHE_SIZE_BYTES) {
        Log().LogWarning(rt::Format("cache size is out of range at {0} bytes; setting to min of {1} bytes", configured,
                                    kMIN_CACHE_SIZE_BYTES));
        _maximumSizeBytes = kMIN_CACHE_SIZE_BYTES;
    }
    // FreeBytes does not go below 0, so a cache that is exactly full is trimmed just like one that
    // is over its limit.
    if (FreeBytes() > 0) co_return;

    Log().LogVerbose(rt::Format("{0} exceeds {1} byte maximum, trimming", _usedBytes, _maximumSizeBytes));
    try {
        const auto now = engine::WallClock::UtcNow();
        // With a limit of 100 and files of 40, 50 and 30 bytes, oldest first, 120 bytes are in
        // use. Erasing the first leaves 80, FreeBytes becomes 20 and the loop stops.
        for (size_t next = 0; FreeBytes() == 0 && next < files.size(); ++next) {
            const FileEntry& file = files[next];
            if (file.IsReadOnly) {
                Log().LogError("found read-only file in cache: " + file.Name);
                // The read-only file stays on disk and in the total; the next oldest has to make
                // the room instead.
                continue;
            }
            // Taken off before the deletion. If DeleteFile throws, the catch around the loop ends
            // this trim, and the next one counts from the disk again.
            _usedBytes -= file.Length;
            const auto age = now - file.LastAccessTimeUtc;
            const double minutes = std::chrono::duration<double, std::ratio<60>>(age).count();
            // Ages below 1440 minutes are logged in minutes, longer ones in days: 2880 minutes
            // reads "2.00 days".
            const std::string ageText = minutes < 24 * 60 ? rt::Format("{0:.2f} minutes", minutes)
                                                          : rt::Format("{0:.2f} days", minutes / (24 * 60));
            Log().LogVerbose("erasing '" + file.Name + "', last used " + ageText + " ago");
            // A later file of the same name must be hashed again, so the name may not stay among
            // the verified ones.
            _verifiedHashes->erase(file.Name);
            DeleteFile(file.FullName);
        }
    } catch (...) {
        Log().Log(std::current_exception(), "CacheTrim");
    }
}

void VantorCache::CleanOldMediaFiles() {
    static const char* const kSuffixes[] = {"png", "bmp", "jpg", "mp4", "avi"};
    const auto now = engine::WallClock::UtcNow();
    // Regular files directly in the data folder only: never links, folders or the cache's own files.
    for (const auto& file : FileEntry::ListFiles(engine::Application::persistentDataPath())) {
        bool media = std::any_of(std::begin(kSuffixes), std::end(kSuffixes),
                                 [&](const char* suffix) { return rt::EndsWith(file.Name, suffix); });
        // Names containing "splash" are kept however old they are.
        if (!media || rt::Contains(file.Name, "splash")) continue;
        const double days = std::chrono::duration<double, std::ratio<86400>>(now - file.LastAccessTimeUtc).count();
        // Age is measured from the last access, not from creation; a file at exactly 14 days is
        // kept.
        if (days <= 14.0) continue;
        Log().Log(rt::Format("deleting old file '{0}' - hasn't been used in {1:.1f} days", file.Name, days));
        // A failed deletion throws and ends the sweep; InitializeAsync logs it and goes on.
        DeleteFile(file.FullName);
    }
}

void VantorCache::ClearCache() {
    for (const auto& file : FileEntry::ListFiles(*_cacheDir)) {
        if (file.IsReadOnly) {
            engine::Console::LogWarning(file.Name + " is read only!");
            continue;
        }
        DeleteFile(file.FullName);
    }
    // With the files gone, their names may not pass as verified. Read-only files that stayed
    // behind are hashed again at their next use.
    _verifiedHashes->clear();
}

// --- downloads ---

VantorCache::FileTask VantorCache::DownloadAsync(std::optional<std::string> url) {
    // Bad input comes back as a failed task and not as a throw, so a caller can deal with errors
    // in one place, where it awaits.
    if (!url) return rt::FromException<FileEntry>(rt::ArgumentNullException("url"));
    MediaUri uri;
    std::optional<Sha256Hash> hash;
    try {
        std::string fileName, fileNameWithoutExtension;
        uri = ValidateUrl(*url, fileName, fileNameWithoutExtension);
        // The normalised address is tested, the same form that the request is later sent to.
        if (!SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(uri.AbsoluteUri()))
            throw rt::ArgumentException("only http and https addresses can be downloaded: '" + *url + "'", "url");
        Sha256Hash::IsHash(fileNameWithoutExtension, hash);
        // The disk name is checked here already, so an unusable one fails at once and not after
        // the wait for start-up.
        CheckCacheFileName(CacheFileNameOf(uri));
    } catch (...) {
        return rt::FromException<FileEntry>(std::current_exception());
    }
    return DownloadCoreAsync(*url, std::move(uri), std::move(hash));
}

// Waits for start-up, then joins, starts or queues a download and removes its registration at the
// end. The arguments are taken by value because the coroutine goes on after its caller's own
// variables may be gone.
VantorCache::FileTask VantorCache::DownloadCoreAsync(std::string url, MediaUri uri, std::optional<Sha256Hash> hash) {
    // Looks once per frame. The failure test is inside the loop, so requests already waiting also
    // end when start-up fails.
    while (!_isReady) {
        if (HasFailedToStart()) throw rt::IOException("the media cache is not available: " + (*_startupFailure));
        auto frame = rt::NextFrame();
        co_await frame;
    }
    const std::string diskPath = GetCacheDiskPath(uri);

    FileTask download;
    // Each pass joins the running download of the same address text, registers a new one, or finds
    // a blocker. The first two set download and leave the loop; after a blocker has ended, the
    // next pass looks again.
    for (;;) {
        FileTask blocker;
        std::optional<rt::TaskCompletionSource<FileEntry>> started;
        {
            std::lock_guard lock(Lock);
            auto same = _downloadsInProgress->find(url);
            if (same != _downloadsInProgress->end()) {
                download = same->second.task;
            } else {
                // The map is keyed by address text, so finding another address with the same file
                // takes a search by disk path. Two downloads to one path would collide in
                // MoveFile.
                for (const auto& [other, pending] : (*_downloadsInProgress)) {
                    if (pending.diskPath == diskPath) {
                        blocker = pending.task;
                        break;
                    }
                }
                if (!blocker) {
                    // Registered in the same hold of the lock as the check; the work starts after it.
                    started.emplace();
                    // The source's task is published before the work exists, so a second request
                    // for this address can already join it.
                    download = started->Task();
                    (*_downloadsInProgress)[url] = Pending{download, diskPath};
                }
            }
        }
        if (started) {
            // The lock has been released by now, so nothing in the worker runs while it is held. A
            // hash in the address selects the worker that verifies the content.
            auto work = hash ? DownloadWithHashAsync(uri, hash) : DownloadWithoutHashAsync(uri);
            Forward(work, *started);
        }
        if (download) break;
        // Another address text names the same cache file: its download ends first, then this request
        // looks again (and usually finds the file).
        try {
            // How the other download ended does not matter here: its error belongs to its own
            // callers, and this request tries for itself in the next pass.
            co_await blocker;
        } catch (...) {
        }
    }

    // The error is held back so that Unregister runs after success and failure alike. An entry
    // left in the map would give later requests the finished task and keep IsIdle false, which
    // would stop trimming.
    std::exception_ptr failure;
    FileEntry file;
    try {
        FileEntry done = co_await download;
        file = std::move(done);
    } catch (...) {
        failure = std::current_exception();
    }
    Unregister(url, download);
    if (failure) std::rethrow_exception(failure);
    co_return file;
}

// Each request that shared the task comes through here: the first removes the entry, and the
// others find it gone or replaced.
void VantorCache::Unregister(const std::string& url, const FileTask& task) {
    // Decided under the lock but acted on after it: Trim calls IsIdle, which takes the same lock.
    bool trimNow = false;
    {
        std::lock_guard lock(Lock);
        // Only this download's entry: a newer download under the same text stays registered.
        auto it = _downloadsInProgress->find(url);
        if (it != _downloadsInProgress->end() && it->second.task == task) _downloadsInProgress->erase(it);
        if (_downloadsInProgress->empty() && _trimRequested) {
            // Cleared together with the decision, so one request for a trim starts one trim.
            _trimRequested = false;
            trimNow = true;
        }
    }
    if (!trimNow) return;
    auto trim = Trim(false);
    // Nobody awaits this trim, so its failure is logged here or it would go unnoticed.
    auto logged = trim.ContinueWith([](rt::Task<void> done) {
        if (done.IsFaulted()) Log().Log(done.Exception()->InnerExceptions().front(), "CacheTrim");
    });
    rt::Forget(logged, "VantorCache.Trim");
}

// Relies on _usedBytes already including the new file. With a limit of 100 and 110 bytes in use, a
// new file of 30 bytes asks for a trim. One of 100 bytes does not, since no space could become
// free while it stays.
void VantorCache::AfterDownload(const FileEntry& file) {
    // Over the limit: trimmed once no download is registered (the asking one still is).
    if (FreeBytes() == 0 && file.Length < _maximumSizeBytes) _trimRequested = true;
}

namespace {
// Removes a download's temporary file if it is still there when the download ends (failed or
// abandoned): its name is the download's own, so no later download would ever meet it.
struct RemoveTemporaryFile {
    std::string path;
    ~RemoveTemporaryFile() {
        // The error code form keeps the destructor from throwing. After a successful MoveFile the
        // name is gone and this does nothing.
        std::error_code ec;
        fs::remove(path, ec);
    }
};
} // namespace

std::string VantorCache::NewTemporaryFile(const std::string& cachePath) {
    // The temporary file lies beside its target, so the later rename stays within one folder. Its
    // ending is what Trim looks for when it clears leftovers at start-up.
    std::string pattern = cachePath + ".XXXXXX" + kTEMP_FILE_EXTENSION;
    // mkstemps replaces the six X in place and creates the file under that unused name; the length
    // tells it how much of the end to leave alone. The string therefore holds the real path
    // afterwards.
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(std::strlen(kTEMP_FILE_EXTENSION)));
    if (fd < 0) throw rt::IOException("could not create a temporary file beside '" + cachePath + "': " + std::strerror(errno));
    ::close(fd);
    return pattern;
}

// Fetches a file whose address carries no hash. The name alone decides whether the cache has it:
// an existing file is returned without a look at its content.
VantorCache::FileTask VantorCache::DownloadWithoutHashAsync(MediaUri uri) {
    const std::string name = uri.LastSegment();
    const std::string cachePath = GetCacheDiskPath(uri);
    auto lookup = rt::Run([cachePath] { return FileEntry::Of(cachePath); });
    FileEntry existing = co_await lookup;
    if (existing.Exists) {
        Log().LogVerbose(rt::Format("{0} found in cache, {1} bytes", name, existing.Length));
        co_return existing;
    }

    Log().LogLong(rt::Format("downloading {0} from {1}", name, uri.AbsoluteUri()));
    const std::string tempPath = NewTemporaryFile(cachePath);
    // Declared before the request's guard and so destroyed after it: the request is disposed
    // first, then the file it wrote to is removed.
    RemoveTemporaryFile leftOver{tempPath};
    const auto started = std::chrono::steady_clock::now();
    // Cache hits have returned by now, so this counts real fetches.
    ++*_downloadsStarted;
    DisposeOnExit guard{std::make_shared<engine::WebRequest>(uri.AbsoluteUri(), engine::WebRequest::kHttpVerbGET)};
    guard.request->SetDownloadHandler(engine::DownloadHandlerFile::Create(tempPath));
    auto sent = WebRequestExtensions::SendWebRequestAsync(guard.request);
    bool ok = co_await sent;
    (void)ok;

    // The cache name comes into being just here, after the request has ended, so a lookup does not
    // meet a file that is still being written.
    MoveFile(tempPath, cachePath);
    FileEntry file = FileEntry::Of(cachePath);
    Log().LogLong(rt::Format("downloaded '{0}' ({1} bytes, {2:.2f} s)", FileNameOf(cachePath), file.Length,
                             SecondsSince(started)));
    // Must come before AfterDownload, which judges the free space by this total.
    _usedBytes += file.Length;
    AfterDownload(file);
    co_return file;
}

// Works like the worker without a hash, but compares the content with the hash from the address,
// both for a file found in the cache and for a fetched one before it gets its cache name.
VantorCache::FileTask VantorCache::DownloadWithHashAsync(MediaUri uri, std::optional<Sha256Hash> hash) {
    if (!hash) throw rt::ArgumentNullException("hash");
    const std::string serverName = uri.LastSegment();
    const std::string diskName = CacheFileNameOf(uri);
    const std::string cachePath = JoinCacheFileName(diskName);
    auto lookup = rt::Run([cachePath] { return FileEntry::Of(cachePath); });
    FileEntry existing = co_await lookup;
    if (existing.Exists) {
        // Reading and hashing the whole file is needed once; after that its name in
        // _verifiedHashes is enough.
        bool verified = _verifiedHashes->count(diskName) != 0;
        if (!verified) {
            auto digest = rt::Run([cachePath] { return Sha256Hash::CreateFromFile(cachePath); });
            Sha256Hash onDisk = co_await digest;
            if (onDisk.CompareTo(*hash) == 0) {
                _verifiedHashes->insert(diskName);
                verified = true;
            }
        }
        if (verified) {
            Log().LogVerbose("found " + serverName + " in cache");
            co_return existing;
        }
        Log().LogWarning("file '" + serverName + "' failed hash verification!");
        // The bad copy leaves both the total and the disk, and the code goes on to a new download.
        // MoveFile refuses an existing target, so the old file has to be gone by then.
        _usedBytes -= existing.Length;
        DeleteFile(cachePath);
    }

    Log().LogLong("DL: " + serverName);
    const std::string tempPath = NewTemporaryFile(cachePath);
    RemoveTemporaryFile leftOver{tempPath};
    ++*_downloadsStarted;
    const auto started = std::chrono::steady_clock::now();
    // The handler is held here as well as by the request, because its digest is read after the
    // transfer.
    auto handler = std::make_shared<DownloadHandlerFileHash>(tempPath, kHASH_DOWNLOAD_BUFFER_SIZE);
    DisposeOnExit guard{std::make_shared<engine::WebRequest>(uri.AbsoluteUri(), engine::WebRequest::kHttpVerbGET)};
    guard.request->SetDownloadHandler(handler);
    auto sent = WebRequestExtensions::SendWebRequestAsync(guard.request);
    bool ok = co_await sent;
    (void)ok;

    const Sha256Hash streamed = handler->Hash();
    // A mismatch in the streamed digest is just logged; the decision is left to the hash of the
    // stored file below.
    if (streamed.CompareTo(*hash) != 0)
        Log().LogWarning("'" + serverName + "' streamed hash " + streamed.Value() + " does not match expected " + hash->Value());
    // The file is read back from disk: the streamed digest covers the bytes that arrived, this one
    // the bytes that were stored.
    auto digest = rt::Run([tempPath] { return Sha256Hash::CreateFromFile(tempPath); });
    Sha256Hash onDisk = co_await digest;
    if (onDisk.CompareTo(*hash) != 0) {
        DeleteFile(tempPath);
        throw rt::Exception("on-disk hash of " + onDisk.Value() + " does not match expected hash of " + hash->Value());
    }
    MoveFile(tempPath, cachePath);
    FileEntry file = FileEntry::Of(cachePath);
    Log().LogLong(rt::Format("downloaded {0} {1} bytes {2:.2f}s", serverName, file.Length, SecondsSince(started)));
    // Entered after the move, so the name stands for a file that has passed the check and is in
    // place.
    _verifiedHashes->insert(diskName);
    _usedBytes += file.Length;
    AfterDownload(file);
    co_return file;
}

// --- textures ---

rt::Task<engine::Texture2D*> VantorCache::DownloadTextureAsync(std::optional<std::string> url, bool markNonReadable,
                                                               bool allowRetryOnCorruption, std::int64_t pixelBudget) {
    // Tested before the coroutine is created; a call from another thread gets a failed task and
    // starts no download.
    try {
        SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
    } catch (...) {
        return rt::FromException<engine::Texture2D*>(std::current_exception());
    }
    return DownloadTextureCoreAsync(std::move(url), markNonReadable, pixelBudget, allowRetryOnCorruption);
}

// Downloads the file, reads it and decodes it. If decoding fails, it may delete the file and call
// itself once more with the retry switched off, so there is one retry at most.
rt::Task<engine::Texture2D*> VantorCache::DownloadTextureCoreAsync(std::optional<std::string> url, bool markNonReadable,
                                                                   std::int64_t pixelBudget, bool allowRetryOnCorruption) {
    auto download = DownloadAsync(url);
    FileEntry file = co_await download;
    const std::string path = file.FullName;
    auto reading = rt::Run([path] {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw rt::FileNotFoundException("Could not find file '" + path + "'.", path);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw rt::IOException("Could not read '" + path + "'.");
        return bytes;
    });
    std::string bytes = co_await reading;

    // Refused from its header, before a pixel is decoded: a small file may name a huge picture.
    if (auto size = engine::ImageConversion::ReadSize(bytes); size && size->Pixels() > pixelBudget)
        throw TextureTooLargeException(url.value_or(std::string()), size->width, size->height, pixelBudget);
    auto* texture = engine::Texture2D::Create(1, 1);
    // The size test above is passed over when ReadSize finds no size, so the budget is handed to
    // the decoder as well.
    if (engine::ImageConversion::LoadImage(texture, bytes, markNonReadable, pixelBudget)) co_return texture;
    // The texture has not been handed to anyone yet, so it is destroyed here before the error
    // handling goes on.
    engine::Object::DestroyImmediate(texture);

    std::optional<Sha256Hash> parsed;
    const bool hasHash = Sha256Hash::IsHash(WithoutExtension(file.Name), parsed);
    CorruptTextureException corrupt(url.value_or(std::string()), file, hasHash);
    // A file named by its hash has been verified, so fetching it again would bring the same bytes.
    // For others a retry makes sense just while the file is still there to be replaced.
    if (hasHash || !allowRetryOnCorruption || !FileEntry::Of(file.FullName).Exists) throw corrupt;

    Log().LogWarning(rt::Format("'{0}' ({1} bytes) might be a corrupt texture, removing it and trying again", file.Name,
                                bytes.size()));
    // Without this the retry would find the same file in the cache and fail in the same way.
    DeleteFile(file.FullName);
    // The removed file no longer counts.
    _usedBytes -= file.Length;
    // The false ends the recursion: if the new copy cannot be decoded either, its
    // CorruptTextureException goes to the caller.
    auto retry = DownloadTextureCoreAsync(url, markNonReadable, pixelBudget, false);
    engine::Texture2D* again = co_await retry;
    Log().Log("Retry of corrupt texture '" + file.Name + "' successful");
    co_return again;
}

} // namespace VantorSDK::Scripts::Data::Cache
