/*
 * Drives the media cache through start-up, downloads, digest checks, decoding and trimming,
 * against a scripted backend for the remote values and a loopback HTTP server for the media. The
 * server's handlers run on its own threads and share the answer tables and request counts with the
 * test bodies under one mutex. Remote values and files must be in place before the cache is
 * initialized, since start-up acts on what it finds then. A request goes on while frames are
 * pumped, and is then judged by its result, the files on disk, the byte count, the log and the
 * requests counted.
 */
#include "sdk/Scripts/Data/Cache/VantorCache.h"

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/testing/ImageFixtures.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/Data/Cache/DownloadHandlerFileHash.h"
#include "sdk/Scripts/Data/Cache/WaitForTextureDownload.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using SharedSDK::Scripts::Hashing::Sha256Hash;
using VantorSDK::Scripts::Data::Cache::DownloadHandlerFileHash;
using VantorSDK::Scripts::Data::Cache::FileEntry;
using VantorSDK::Scripts::Data::Cache::MediaUri;
using VantorSDK::Scripts::Data::Cache::VantorCache;
using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;
using std::chrono::hours;

constexpr std::int64_t kMiB = 1024 * 1024;

// Binary mode keeps the bytes as they are, which matters for images and digests. A file that
// cannot be opened reads as an empty string, so a comparison with expected content fails instead
// of throwing.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncation replaces the whole old content, so a longer earlier file leaves no tail. The stream
// is a temporary that closes at the end of the statement, so the bytes are written out before the
// caller goes on. The parent folder must exist already.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes that differ from position to position, so that a lost or reordered block shows in the digest.
std::string Body(size_t size, char seed) {
    std::string body(size, '\0');
    // With seed 'a' the bytes start 'a', 'h', 'o', 'v', 'c' (offsets 0, 7, 14, 21, 28 % 26 = 2).
    // The i / 1000 term shifts the pattern by one every 1000 bytes: at i = 1000 the offset is 7001
    // % 26 = 7, where 7000 alone would give 6. Without it the pattern would simply repeat every 26
    // bytes.
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>(seed + (i * 7 + i / 1000) % 26);
    return body;
}

// Value() gives the digest in upper case, the form the cache uses for file names on disk. Tests
// put this lower-case form in the address, so a hash-named file has two spellings: one in the
// address and on the server, the other in the cache folder.
std::string LowerHexOf(const std::string& bytes) { return rt::ToLowerInvariant(Sha256Hash::CreateFromText(bytes).Value()); }

// The cache against a scripted backend and a loopback media server. Bodies are served under /m/<name>;
// requests are counted per name; names in `held` wait until the server is released.
class VantorCacheTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        // The base fixture comes first because the options changed below belong to it. They must
        // be changed before a test calls Boot(), which is when the registration is put to use.
        BackendTestFixture::SetUp();
        // These tests start the cache themselves, at the moment each of them chooses.
        fx.options().registration = [](engine::Startup& startup) {
            VantorSDK::Register(startup);
            // The hook is taken out after the full registration has added it; left in, the cache
            // would start by itself during Boot(), before a test has placed its files.
            startup.Remove("VantorCache.Initialize");
        };
        // The route matches the path without the query, so "/m/shared.bin?v=2" is looked up and
        // counted under "shared.bin". A second transfer through another text of the same address
        // therefore shows in the same count.
        http.server().Get(R"(/m/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            std::string body;
            bool found = false, hold = false;
            {
                // The lock covers the table lookups and ends before the wait below. Held across
                // that wait, it would block Requests() on the test's thread, and the test could
                // not get as far as releasing the server.
                std::lock_guard lock(mutex);
                // Counted before any hold, so a test can wait until a request has arrived while
                // its answer is still kept back.
                ++requests[name];
                hold = held.count(name) != 0;
                auto queued = sequence.find(name);
                // A queued sequence wins over a plain body of the same name. The front answer is
                // dropped only while another follows: {junk, png} answers junk, png, png and so
                // on, and {junk} answers junk each time.
                if (queued != sequence.end() && !queued->second.empty()) {
                    body = queued->second.front();
                    if (queued->second.size() > 1) queued->second.erase(queued->second.begin());
                    found = true;
                } else if (auto it = bodies.find(name); it != bodies.end()) {
                    body = it->second;
                    found = true;
                }
            }
            if (hold) http.HoldUntilReleased(30);
            // A name that was never given a body answers 404; tests ask for such names to provoke
            // a failed request, or to show that a file did not come from the network.
            if (!found) {
                res.status = 404;
                res.set_content("missing", "text/plain");
                return;
            }
            res.set_content(body, "application/octet-stream");
        });
        // Sends its first part at once and the end only after the release.
        http.server().Get(R"(/stream/(.+))", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called repeatedly for one response, and `sent`, kept in the mutable
            // lambda, tells the first call from the next one. Chunked transfer announces no
            // length, so the client cannot take the body for complete before done() is called,
            // even when it has every byte.
            res.set_chunked_content_provider("application/octet-stream", [this, sent = false](size_t, httplib::DataSink& sink) mutable {
                if (!sent) {
                    sent = true;
                    std::string part;
                    {
                        // The text is copied under the lock and written after it, so a slow client
                        // does not keep the mutex from the test.
                        std::lock_guard lock(mutex);
                        part = streamed;
                    }
                    sink.write(part.data(), part.size());
                    return true;
                }
                http.HoldUntilReleased(30);
                sink.done();
                return true;
            });
        });
        // Both routes are registered before the server starts to accept connections.
        http.Start();
    }

    void TearDown() override {
        // The engine first: its connections to the server close, so the server stops at once.
        fx.Shutdown();
        http.Stop();
        BackendTestFixture::TearDown();
    }

    void Serve(const std::string& name, std::string body) {
        // The handler looks the name up anew for each request, so a body may be added or replaced
        // in the middle of a test; an address that answered 404 can succeed later.
        std::lock_guard lock(mutex);
        bodies[name] = std::move(body);
    }
    // Answers in turn; the last answer repeats.
    void ServeInTurn(const std::string& name, std::vector<std::string> answers) {
        std::lock_guard lock(mutex);
        sequence[name] = std::move(answers);
    }
    void Hold(const std::string& name) {
        // The handler reads this set once, as the request arrives, so a name has to be held before
        // its download starts.
        std::lock_guard lock(mutex);
        held.insert(name);
    }
    int Requests(const std::string& name) {
        std::lock_guard lock(mutex);
        // The index operator adds a zero for a name nobody asked for, so "no request" reads as 0.
        // It also changes the map, which is why the method is not const.
        return requests[name];
    }
    std::string Url(const std::string& name) const { return http.Url("/m/" + name); }

    // Boots, runs until the backend connection is ready with the remote values active, then starts the
    // cache as its start-up hook does and runs until it is ready. Remote values and files to find at
    // start-up are set before. (The connection counts as ready once the first fetch has finished; the
    // fetched values become active a moment later, so the cache starts only once they are.)
    void StartCache(std::function<void()> beforeStart = {}) {
        Boot();
        // File ages are set relative to `now`, so the engine's clock has to show the same instant
        // for ages in the log such as "3.00 days" to come out exact.
        engine::WallClock::SetUtcNow(now);
        // Called between Boot() and Initialize(): the data folder is known by then, and the
        // start-up sweep and trim still lie ahead, so they see the files placed here.
        if (beforeStart) beforeStart();
        // The two Instance() calls matter for what they set going: the backend connection and the
        // loading of the remote data. Without them the wait below would not end.
        auto* manager = FirebaseManager::Instance();
        VantorSDK::Scripts::Data::UserDataManager::Instance();
        ASSERT_TRUE(RunUntil([&] {
            return manager->isReady && fx.HasLine(engine::LogType::Log, "Remote data loaded and ready");
        }));
        // Initialize() returns before the cache is ready; the rest of the start-up runs over the
        // following frames. After the second wait the sweep, the trim and the byte count can be
        // checked.
        VantorCache::Initialize();
        ASSERT_TRUE(RunUntil([&] { return VantorCache::IsReady(); }));
    }

    fs::path CacheFolder() const { return fx.DataPath() / VantorCache::kCACHE_DIR_NAME; }
    // The temporary file of a download of that cache file name in progress (name.XXXXXX.temp), or none.
    fs::path TemporaryFileOf(const std::string& name) const {
        // With the error code a missing cache folder gives an empty listing instead of an
        // exception, which reads as "no temporary file".
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(CacheFolder(), ec)) {
            const std::string file = entry.path().filename().string();
            // The 12 extra bytes are a dot, the six characters of the unique part and ".temp" (1 +
            // 6 + 5). For "clip.bin" the match is 20 bytes long, so neither "clip.bin.temp" nor
            // the temporary file of a longer name such as "clip.bin2" is taken for it.
            if (file.size() == name.size() + 12 && rt::StartsWith(file, name + ".") && rt::EndsWith(file, ".temp"))
                return entry.path();
        }
        return {};
    }

    // A file in the cache folder (made before start-up) with its size and the last access that long ago.
    fs::path PlaceFile(const fs::path& folder, const std::string& name, std::int64_t size, hours age,
                       bool readOnly = false) {
        // The order of the steps matters. The file gets its size by resizing, which fills it with
        // zero bytes, so megabyte files need no buffer. The access time is set after the last
        // change to the content, so that this change cannot disturb it, and write permission goes
        // last because resizing needs it.
        fs::create_directories(folder);
        auto path = folder / name;
        WriteFile(path, "");
        fs::resize_file(path, static_cast<std::uintmax_t>(size));
        FileEntry::SetLastAccessTimeUtc(path, now - age);
        if (readOnly) FileEntry::SetReadOnly(path, true);
        return path;
    }

    template <class T>
    bool Await(const rt::Task<T>& task) {
        // True means completed, which includes failed: callers check IsCompletedSuccessfully() or
        // the failure as a second step before they ask for the result.
        return engine::testing::PumpFramesUntil(fx, [&] { return task.IsCompleted(); });
    }

    static std::string FailureOf(const rt::Task<FileEntry>& task) {
        // The fixed text lets this be used in any assertion message or comparison, also for a task
        // that succeeded and has no exception to look into. For a failed task it gives the message
        // of the first inner exception.
        if (!task.IsFaulted()) return "no failure";
        return rt::ExceptionMessage(task.Exception()->InnerExceptions().front());
    }

    // The engine's wall clock is set to this instant; files made during a test are accessed after it.
    const Clock::time_point now = std::chrono::floor<std::chrono::seconds>(Clock::now());
    engine::testing::LoopbackHttpServer http;
    // Guards the five tables and texts below, which the test body writes and the server's threads
    // read, and the request counts, which go the other way.
    std::mutex mutex;
    std::map<std::string, std::string> bodies;
    std::map<std::string, std::vector<std::string>> sequence;
    std::map<std::string, int> requests;
    std::set<std::string> held;
    // The first part sent for every address under /stream/, whatever name it asks for.
    std::string streamed;
};

// --- names -----------------------------------------------------------------------------------------

TEST_F(VantorCacheTest, AddressesMapToCacheFileNames) {
    Boot();
    VantorCache::Initialize(); // knows its folder at once; readiness waits for the backend
    // The digest of "abc" appears below in three spellings: lower-case hexadecimal, upper-case
    // hexadecimal and the 43 characters of base64url. All of them must lead to one cache file with
    // the upper-case name, or the same content would be stored more than once.
    const std::string hex = LowerHexOf("abc");
    const std::string HEX = rt::ToUpperInvariant(hex);
    struct Case {
        const char* name;
        std::string url;
        std::string fileName;
    };
    // Two rows show less obvious rules. A digest name without an extension keeps the dot ("HEX.").
    // A name of 64 letters is treated as a digest without a look at whether the letters are
    // hexadecimal, which shows in the upper-case result;
    // FailedDownloadsLeaveNothingInTheCacheAndNoRegistration covers what its download then does.
    const Case cases[] = {
        {"plain name", "https://media.example/img/logo.png", "logo.png"},
        {"query and fragment are no part of it", "https://media.example/img/logo.png?v=2#top", "logo.png"},
        {"dot segments resolved", "https://media.example/a/../b/./logo.png", "logo.png"},
        {"escapes stay", "https://media.example/a%20b.png", "a%20b.png"},
        {"characters escaped", "https://media.example/a b.png", "a%20b.png"},
        {"lower-case digest", "https://media.example/v/" + hex + ".mp4", HEX + ".mp4"},
        {"upper-case digest", "https://media.example/v/" + HEX + ".mp4", HEX + ".mp4"},
        {"base64url digest", "https://media.example/ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0.png", HEX + ".png"},
        {"digest without extension", "https://media.example/" + hex, HEX + "."},
        {"64 letters that are not all hexadecimal", "https://media.example/" + std::string(64, 'z') + ".png",
         std::string(64, 'Z') + ".png"},
        {"escaped dots are a name, not a parent", "https://media.example/a/%2e%2e", "%2e%2e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VantorCache::GetCacheDiskPath(c.url), (CacheFolder() / c.fileName).string());
    }
}

TEST_F(VantorCacheTest, AddressesWithoutAUsableFileNameAreRefused) {
    Boot();
    VantorCache::Initialize();
    struct Case {
        const char* name;
        std::optional<std::string> url;
        std::string message;
    };
    // "/.png" has a last segment, but nothing is left of it once the extension is taken off, so it
    // is refused like an address without any file name. The last two rows fail earlier, while the
    // address is parsed, and so carry the parser's messages.
    const Case cases[] = {
        {"ends in a slash", "https://media.example/dir/", "filename without extension is null or empty"},
        {"bare host", "https://media.example", "filename without extension is null or empty"},
        {"only an extension", "https://media.example/.png", "filename without extension is null or empty"},
        {"not absolute", "logo.png", "Invalid URI: The format of the URI could not be determined."},
        {"empty host", "https:///logo.png", "Invalid URI: The hostname could not be parsed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fileName, withoutExtension;
        try {
            VantorCache::ValidateUrl(*c.url, fileName, withoutExtension);
            ADD_FAILURE() << "accepted";
        } catch (const rt::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // A download fails the same way, at once, before any waiting.
        auto task = VantorCache::DownloadAsync(c.url);
        // No frame has been pumped since the call, so the failure must already be in the task when
        // it is returned. It comes through the task, not as an exception from DownloadAsync.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(FailureOf(task), c.message);
    }
    // A missing and an empty address are refused alike here, with the parameter named.
    // DownloadAsync reports a missing one with the more specific ArgumentNullException, as checked
    // after the loop.
    for (const std::optional<std::string>& empty : {std::optional<std::string>(), std::optional<std::string>("")}) {
        try {
            VantorCache::GetCacheDiskPath(empty);
            ADD_FAILURE() << "accepted";
        } catch (const rt::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "url");
            EXPECT_EQ(e.Message(), "null or empty (Parameter 'url')");
        }
    }
    auto missing = VantorCache::DownloadAsync(std::nullopt);
    ASSERT_TRUE(missing.IsFaulted());
    EXPECT_NE(rt::ExceptionAs<rt::ArgumentNullException>(missing.Exception()->InnerExceptions().front()), nullptr);
}

TEST_F(VantorCacheTest, CacheFileNamesAreOneSafeComponentAndDownloadsAreWebOnly) {
    Boot();
    VantorCache::Initialize();
    // The length is passed for "a\0b" because the string would otherwise end at the NUL. The
    // literal "a\x01" "b" is split because a hexadecimal escape takes in every hex digit after it:
    // "\x01b" would be the single character 0x1B. The last entry is one byte over the limit.
    const std::string refused[] = {"", ".", "..", "a/b", "a\\b", std::string("a\0b", 3), "a\x01" "b", "a\x7f",
                                   std::string(VantorCache::kMAX_FILE_NAME_BYTES + 1, 'n')};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_THROW(VantorCache::JoinCacheFileName(name), rt::ArgumentException);
    }
    // Exactly the limit is still accepted; together with the refused name one byte longer this
    // pins the boundary.
    EXPECT_EQ(VantorCache::JoinCacheFileName(std::string(VantorCache::kMAX_FILE_NAME_BYTES, 'n')),
              (CacheFolder() / std::string(VantorCache::kMAX_FILE_NAME_BYTES, 'n')).string());
    // The address form goes through the same check: a segment ending in '/' names no file.
    EXPECT_THROW(VantorCache::GetCacheDiskPath(MediaUri::Parse("https://media.example/dir/")), rt::ArgumentException);
    // 300 letters and ".png" make 304 bytes, over the limit of 243, so the length is checked for
    // names taken from an address as well.
    EXPECT_THROW(VantorCache::GetCacheDiskPath(std::optional<std::string>("https://media.example/" + std::string(300, 'n') + ".png")),
                 rt::ArgumentException);

    // These addresses all end in a name with an extension, which leaves the scheme as the ground
    // for refusal. The task has failed before any frame is pumped, so no transfer is tried.
    for (const char* url : {"ftp://media.example/a.png", "file:///etc/passwd.png", "mailto:someone.png"}) {
        SCOPED_TRACE(url);
        auto task = VantorCache::DownloadAsync(std::string(url));
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_NE(rt::ExceptionAs<rt::ArgumentException>(task.Exception()->InnerExceptions().front()), nullptr);
        EXPECT_TRUE(rt::StartsWith(FailureOf(task), "only http and https addresses can be downloaded"));
    }
}

// --- downloads -------------------------------------------------------------------------------------

TEST_F(VantorCacheTest, ANewFileIsDownloadedOnceAndThenServedFromTheCache) {
    const std::string body = Body(5000, 'a');
    Serve("clip.bin", body);
    StartCache();
    // The count is compared as a difference, so the check does not depend on what start-up has
    // counted.
    const std::int64_t usedBefore = VantorCache::UsedBytes();

    auto first = VantorCache::DownloadAsync(Url("clip.bin"));
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(first.IsCompletedSuccessfully()) << FailureOf(first);
    FileEntry file = first.GetResult();
    EXPECT_TRUE(file.Exists);
    EXPECT_EQ(file.Name, "clip.bin");
    EXPECT_EQ(file.FullName, (CacheFolder() / "clip.bin").string());
    EXPECT_EQ(file.Length, 5000);
    EXPECT_EQ(ReadAll(file.FullName), body);
    EXPECT_EQ(TemporaryFileOf("clip.bin"), fs::path());
    EXPECT_EQ(VantorCache::UsedBytes(), usedBefore + 5000);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "VantorCache: downloading clip.bin from " + Url("clip.bin")));
    EXPECT_EQ(VantorCache::DownloadsInProgressCount(), 0u);

    // Cached: served from disk without a request, its content not examined.
    WriteFile(file.FullName, "changed on disk");
    auto second = VantorCache::DownloadAsync(Url("clip.bin"));
    ASSERT_TRUE(Await(second));
    ASSERT_TRUE(second.IsCompletedSuccessfully()) << FailureOf(second);
    EXPECT_EQ(second.GetResult().FullName, file.FullName);
    EXPECT_EQ(Requests("clip.bin"), 1);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "clip.bin found in cache, 15 bytes"));
}

TEST_F(VantorCacheTest, AHashNamedFileIsVerifiedOncePerRunBeforeItIsServed) {
    const std::string body = Body(3000, 'h');
    // The name in the address is lower case and the one on disk upper case. The body is never
    // given to the server, so a request for it would answer 404: success can come only from the
    // file placed in the folder.
    const std::string name = LowerHexOf(body) + ".png";
    const std::string diskName = Sha256Hash::CreateFromText(body).Value() + ".png";
    StartCache([&] {
        fs::create_directories(CacheFolder());
        WriteFile(CacheFolder() / diskName, body);
    });
    // Start-up counts the files but verifies none of them; the digest is computed when a file is
    // first asked for.
    EXPECT_TRUE(VantorCache::VerifiedHashes().empty());

    auto first = VantorCache::DownloadAsync(Url(name));
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(first.IsCompletedSuccessfully()) << FailureOf(first);
    EXPECT_EQ(first.GetResult().Name, diskName);
    // The set holds whole cache file names, extension included, and not bare digests.
    EXPECT_EQ(VantorCache::VerifiedHashes().count(diskName), 1u);

    // Verified: a later request in this run does not hash the file again, so a changed file still passes.
    WriteFile(CacheFolder() / diskName, "no longer the content its name promises");
    auto second = VantorCache::DownloadAsync(Url(name));
    ASSERT_TRUE(Await(second));
    ASSERT_TRUE(second.IsCompletedSuccessfully()) << FailureOf(second);
    EXPECT_EQ(Requests(name), 0);
    EXPECT_FALSE(fx.HasLine(engine::LogType::Warning, "failed hash verification"));
}

TEST_F(VantorCacheTest, ACachedFileWhoseContentDoesNotMatchItsNameIsReplaced) {
    const std::string body = Body(4000, 'c');
    const std::string name = LowerHexOf(body) + ".jpg";
    const std::string diskName = Sha256Hash::CreateFromText(body).Value() + ".jpg";
    Serve(name, body);
    StartCache([&] {
        fs::create_directories(CacheFolder());
        WriteFile(CacheFolder() / diskName, std::string(1000, 'x'));
    });
    // The wrong copy counts with its 1000 bytes after start-up, as its content has not been
    // examined yet.
    EXPECT_EQ(VantorCache::UsedBytes(), 1000);

    auto task = VantorCache::DownloadAsync(Url(name));
    ASSERT_TRUE(Await(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FailureOf(task);
    // The warning names the file as the address spells it, in lower case, while the file itself is
    // stored under the upper-case name.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "VantorCache: file '" + name + "' failed hash verification!"));
    EXPECT_EQ(Requests(name), 1);
    EXPECT_EQ(ReadAll(CacheFolder() / diskName), body);
    EXPECT_EQ(VantorCache::UsedBytes(), 4000); // the old copy counted out, the new one in
    EXPECT_EQ(VantorCache::VerifiedHashes().count(diskName), 1u);
}

TEST_F(VantorCacheTest, AStreamedDigestThatDiffersOnlyWarnsWhenTheFileOnDiskMatches) {
    // Both bodies are 6000 bytes long, so the length cannot give the difference away; the digests
    // alone differ. The name promises `good`, the server sends the other one.
    const std::string good = Body(6000, 'g');
    const std::string name = LowerHexOf(good) + ".png";
    {
        std::lock_guard lock(mutex);
        streamed = Body(6000, 'w'); // what arrives over the wire
    }
    StartCache();
    const std::string diskName = Sha256Hash::CreateFromText(good).Value() + ".png";

    auto task = VantorCache::DownloadAsync(http.Url("/stream/" + name));
    // Every streamed byte is in the temporary file; then something else writes the expected content.
    fs::path temp;
    // The replacement has to wait for the full 6000 bytes. Written earlier, it would be mixed with
    // blocks still arriving, and the digest from disk would no longer match.
    ASSERT_TRUE(engine::testing::PumpFramesUntil(fx, [&] {
        temp = TemporaryFileOf(diskName);
        return !temp.empty() && FileEntry::Of(temp).Length == 6000;
    }));
    WriteFile(temp, good);
    // The response can end only now. The streamed digest is that of the bytes sent, the digest
    // from disk that of the replacement: the first leads to the warning, the second decides that
    // the file is accepted.
    http.Release();
    ASSERT_TRUE(Await(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FailureOf(task);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "'" + name + "' streamed hash " +
                                                         Sha256Hash::CreateFromText(Body(6000, 'w')).Value() +
                                                         " does not match expected " + Sha256Hash::CreateFromText(good).Value()));
    EXPECT_EQ(ReadAll(CacheFolder() / diskName), good);
}

TEST_F(VantorCacheTest, FailedDownloadsLeaveNothingInTheCacheAndNoRegistration) {
    const std::string body = Body(2000, 'm');
    const std::string claimed = LowerHexOf("something else entirely");
    Serve(claimed + ".png", body);
    Serve(std::string(64, 'z') + ".png", body);
    StartCache();
    struct Case {
        const char* name;
        std::string file;
        std::string failureStart;
    };
    // The first two rows transfer a complete body and fail at the digest check from disk; the
    // third gets a 404 and never reaches it. The 64-letter name cannot equal any real digest, so
    // its download fails whatever the server sends.
    const Case cases[] = {
        {"content that does not match its digest", claimed + ".png",
         "on-disk hash of " + Sha256Hash::CreateFromText(body).Value() + " does not match expected hash of " +
             rt::ToUpperInvariant(claimed)},
        {"a name of 64 letters that is no real digest", std::string(64, 'z') + ".png", "on-disk hash of "},
        {"a request that fails", "absent.png", "download failed: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t used = VantorCache::UsedBytes();
        auto task = VantorCache::DownloadAsync(Url(c.file));
        ASSERT_TRUE(Await(task));
        EXPECT_TRUE(rt::StartsWith(FailureOf(task), c.failureStart)) << FailureOf(task);
        const std::string disk = VantorCache::GetCacheDiskPath(Url(c.file));
        EXPECT_FALSE(fs::exists(disk));
        // Its temporary file goes with it: no later download uses that name.
        EXPECT_EQ(TemporaryFileOf(fs::path(disk).filename().string()), fs::path());
        EXPECT_EQ(VantorCache::UsedBytes(), used);
        EXPECT_EQ(VantorCache::DownloadsInProgressCount(), 0u);
    }
    // The same address succeeds once the server has the file, which shows that a failure is not
    // remembered and that the failed download no longer stands registered in the way of a new one.
    Serve("absent.png", "now here");
    auto again = VantorCache::DownloadAsync(Url("absent.png"));
    ASSERT_TRUE(Await(again));
    ASSERT_TRUE(again.IsCompletedSuccessfully()) << FailureOf(again);
    EXPECT_EQ(ReadAll(again.GetResult().FullName), "now here");
}

TEST_F(VantorCacheTest, RequestsForOneFileShareOneDownload) {
    const std::string body = Body(8000, 's');
    Serve("shared.bin", body);
    Hold("shared.bin");
    StartCache();

    auto first = VantorCache::DownloadAsync(Url("shared.bin"));
    auto second = VantorCache::DownloadAsync(Url("shared.bin"));
    // Another text for the same cache file waits for that download, then finds the file.
    auto otherText = VantorCache::DownloadAsync(Url("shared.bin?v=2"));
    // Waits until the one transfer has reached the server, where it is held. The extra frames then
    // give a wrongly started second transfer time to show itself before the checks.
    ASSERT_TRUE(engine::testing::PumpFramesUntil(fx, [&] { return Requests("shared.bin") == 1; }));
    fx.Frames(5);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_FALSE(otherText.IsCompleted());
    EXPECT_FALSE(VantorCache::IsIdle());
    http.Release();
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(Await(second));
    ASSERT_TRUE(Await(otherText));
    ASSERT_TRUE(first.IsCompletedSuccessfully()) << FailureOf(first);
    ASSERT_TRUE(second.IsCompletedSuccessfully()) << FailureOf(second);
    ASSERT_TRUE(otherText.IsCompletedSuccessfully()) << FailureOf(otherText);
    EXPECT_EQ(first.GetResult().FullName, second.GetResult().FullName);
    EXPECT_EQ(otherText.GetResult().FullName, first.GetResult().FullName);
    EXPECT_EQ(Requests("shared.bin"), 1);
    // Three requests were answered, but the file counts once: 8000 bytes, not 24000.
    EXPECT_EQ(VantorCache::UsedBytes(), 8000);
    EXPECT_TRUE(VantorCache::IsIdle());
}

// With the real clock the transfers' workers run beside the frames (CI repeats this under ThreadSanitizer).
TEST_F(VantorCacheTest, WorkerOverlapDownloadsBesideTheFramesEachLandWholeUnderTheirOwnName) {
    // Set before StartCache(), which boots the engine with these options.
    fx.options().clock = engine::ClockMode::Real;
    constexpr int kFiles = 6;
    // The local `bodies` hides the fixture's table of the same name. Serve() still fills that
    // table, while this vector keeps the expected content in the order of the files.
    std::vector<std::string> names, bodies;
    for (int i = 0; i < kFiles; ++i) {
        names.push_back("overlap" + std::to_string(i) + ".bin");
        // Length and seed both differ per file (20000 bytes from 'a' up to 25000 from 'f'), so
        // content that landed under another file's name would show.
        bodies.push_back(Body(20000 + 1000 * static_cast<size_t>(i), static_cast<char>('a' + i)));
        Serve(names.back(), bodies.back());
    }
    StartCache();
    // One file's transfer at a time, so the loopback server (whose own threads the race checker cannot
    // see into) serves one connection at a time; the cache's work still runs beside the frames.
    std::vector<rt::Task<FileEntry>> downloads;
    for (int i = 0; i < kFiles; ++i) {
        downloads.push_back(VantorCache::DownloadAsync(Url(names[i])));
        downloads.push_back(VantorCache::DownloadAsync(Url(names[i]))); // shares the first one's transfer
        ASSERT_TRUE(RunUntil([&] {
            return downloads[downloads.size() - 2].IsCompleted() && downloads.back().IsCompleted();
        }));
    }
    ASSERT_TRUE(RunUntil([] { return VantorCache::IsIdle(); }));
    std::int64_t total = 0;
    for (size_t d = 0; d < downloads.size(); ++d) {
        // Each file was requested twice in a row, so entries 0 and 1 belong to file 0, 2 and 3 to
        // file 1. Only the even entries add to the total, which comes to 135000 bytes; adding both
        // would count each file twice.
        const size_t i = d / 2;
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(downloads[d].IsCompletedSuccessfully()) << FailureOf(downloads[d]);
        const FileEntry file = downloads[d].GetResult();
        EXPECT_EQ(file.FullName, (CacheFolder() / names[i]).string());
        EXPECT_EQ(ReadAll(file.FullName), bodies[i]);
        if (d % 2 == 0) total += file.Length;
    }
    for (const auto& name : names) EXPECT_EQ(Requests(name), 1) << name;
    EXPECT_EQ(VantorCache::UsedBytes(), total);
}

TEST_F(VantorCacheTest, ARequestMadeBeforeStartUpWaitsForIt) {
    Serve("early.bin", "early");
    Boot();
    VantorCache::Initialize();
    // A request made too early is neither refused nor lost: its task stays open until the cache is
    // ready and then runs its download without being asked again.
    auto task = VantorCache::DownloadAsync(Url("early.bin"));
    // Nobody has created the backend connection: the cache cannot be ready.
    fx.Frames(30);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(VantorCache::IsReady());
    EXPECT_EQ(Requests("early.bin"), 0);

    // Creating these two lets the start-up begun by Initialize() finish. From here on frames alone
    // carry it and the waiting request to the end.
    FirebaseManager::Instance();
    VantorSDK::Scripts::Data::UserDataManager::Instance();
    ASSERT_TRUE(Await(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FailureOf(task);
    EXPECT_TRUE(VantorCache::IsReady());
    EXPECT_EQ(ReadAll(task.GetResult().FullName), "early");
}

// Without a folder of its own (a file in its place, a link leading elsewhere) the cache serves nothing
// and writes nowhere.
TEST_F(VantorCacheTest, ACacheFolderThatCannotBeMadeOrIsALinkFailsRequestsAtOnce) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> place;
        const char* line;
        const char* failure;
    };
    // Each row puts something in the way at the folder's path and names the error that start-up
    // logs and the part of the request's failure that tells the two causes apart.
    const Case cases[] = {
        {"a file in its place", [](const fs::path& f) { WriteFile(f, "a file where the folder should be"); },
         "VantorCache: cache directory was NOT created", "' could not be created"},
        {"a link to a folder elsewhere",
         [](const fs::path& f) {
             fs::create_directories(f.string() + "-elsewhere");
             fs::create_directory_symlink(f.string() + "-elsewhere", f);
         },
         "VantorCache: the cache directory is a link; the cache does not use it", "' is a link, not a folder of its own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has an engine run of its own, because the failure to start belongs to the run.
        // The obstacle has to be placed before Initialize(), which is when the folder is made or
        // refused.
        Boot();
        c.place(CacheFolder());
        VantorCache::Initialize();
        EXPECT_TRUE(VantorCache::HasFailedToStart());
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, c.line));
        auto task = VantorCache::DownloadAsync(Url("any.png"));
        // Unlike a request that waits for a start-up still going on, this one must fail without a
        // single frame, since the cache will not become ready in this run.
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_NE(rt::ExceptionAs<rt::IOException>(task.Exception()->InnerExceptions().front()), nullptr);
        EXPECT_TRUE(rt::StartsWith(FailureOf(task), "the media cache is not available: its folder '")) << FailureOf(task);
        EXPECT_NE(FailureOf(task).find(c.failure), std::string::npos) << FailureOf(task);
        EXPECT_EQ(Requests("any.png"), 0);
        fx.Shutdown();
        // Clears the path for the next case. For the link, remove_all removes the link itself and
        // does not follow it, so the folder it points to stays for the check after the loop.
        fs::remove_all(CacheFolder());
    }
    // Still empty: the cache wrote nothing through the link.
    EXPECT_TRUE(fs::is_empty(CacheFolder().string() + "-elsewhere"));
    fs::remove_all(CacheFolder().string() + "-elsewhere");
}

// --- textures --------------------------------------------------------------------------------------

TEST_F(VantorCacheTest, TexturesDecodeFromTheCachedFile) {
    Serve("face.png", engine::testing::EncodePng(6, 4));
    Serve("photo.jpg", engine::testing::EncodeJpeg(10, 7));
    StartCache();
    struct Case {
        const char* name;
        bool markNonReadable;
        int width, height;
    };
    // Width and height differ in each picture, so swapped dimensions would be noticed.
    const Case cases[] = {{"face.png", true, 6, 4}, {"photo.jpg", false, 10, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = VantorCache::DownloadTextureAsync(Url(c.name), c.markNonReadable);
        ASSERT_TRUE(Await(task));
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        engine::Texture2D* texture = task.GetResult();
        EXPECT_EQ(texture->width(), c.width);
        EXPECT_EQ(texture->height(), c.height);
        EXPECT_EQ(texture->isReadable(), !c.markNonReadable);
    }

    // Beyond what the picture's use allows: refused from its header, with no retry, and kept in the cache.
    Serve("huge.png", engine::testing::PngClaiming(12000, 12000));
    // "huge.png" claims 144,000,000 pixels against 16,777,216 allowed. "wide.png" is the close
    // case: 1025 × 1024 = 1,049,600 pixels, a single column over the avatar budget of 1,048,576.
    Serve("wide.png", engine::testing::EncodePng(1025, 1024));
    struct Refusal {
        const char* name;
        std::int64_t budget;
        const char* size;
    };
    const Refusal refusals[] = {{"huge.png", VantorCache::kMEDIA_PIXEL_BUDGET, "12000 x 12000"},
                                {"wide.png", VantorCache::kAVATAR_PIXEL_BUDGET, "1025 x 1024"}};
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // Retry is allowed here, yet the server must see one request: a picture that is too large
        // is not treated as corrupt, so it is neither removed nor fetched again.
        auto task = VantorCache::DownloadTextureAsync(Url(c.name), true, true, c.budget);
        ASSERT_TRUE(Await(task));
        ASSERT_TRUE(task.IsFaulted());
        const auto failure = task.Exception()->InnerExceptions().front();
        EXPECT_NE(rt::ExceptionAs<VantorCache::TextureTooLargeException>(failure), nullptr);
        EXPECT_EQ(rt::ExceptionMessage(failure), "the picture '" + Url(c.name) + "' is " + c.size + " pixels, more than the " +
                                       std::to_string(c.budget) + " pixels its use allows");
        EXPECT_EQ(Requests(c.name), 1);
        EXPECT_TRUE(fs::exists(VantorCache::GetCacheDiskPath(Url(c.name))));
    }

    rt::Task<engine::Texture2D*> offMain;
    // The join comes before the task is read, so the assignment on the other thread is finished.
    // The file is in the cache already, so the refusal has to do with the thread and not with the
    // download.
    std::thread([&] { offMain = VantorCache::DownloadTextureAsync(Url("face.png")); }).join();
    ASSERT_TRUE(offMain.IsFaulted());
    EXPECT_EQ(rt::ExceptionMessage(offMain.Exception()->InnerExceptions().front()), "must be executed on main thread");
}

namespace {
// Adds nothing of its own; a routine is started on a component, and this gives the test one.
class RoutineHost : public engine::Component {};

// Waits on the texture download and hands over the wait once the routine goes on.
engine::Routine WaitForTexture(std::string url, bool markNonReadable,
                               std::shared_ptr<std::shared_ptr<VantorSDK::Scripts::Extensions::YieldInstructions::WaitForTextureDownload>> out) {
    // The arguments are taken by value because the routine outlives the call that starts it. `out`
    // stays null until the routine is resumed after the yield, so a non-null value tells the test
    // that the wait is over.
    auto wait = std::make_shared<VantorSDK::Scripts::Extensions::YieldInstructions::WaitForTextureDownload>(url, markNonReadable);
    co_yield wait;
    *out = wait;
}
} // namespace

TEST_F(VantorCacheTest, ARoutineWaitsForATextureDownloadAndGetsTheTextureOrTheFailure) {
    Serve("badge.png", engine::testing::EncodePng(3, 5));
    StartCache();
    auto* host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    using Wait = VantorSDK::Scripts::Extensions::YieldInstructions::WaitForTextureDownload;
    struct Case {
        const char* name;
        bool markNonReadable;
        bool found;
    };
    // The second row asks for the same picture as the first with the other flag, so each request
    // must get a texture made to its own flag. The third is unknown to the server and fails.
    for (const Case c : {Case{"badge.png", true, true}, Case{"badge.png", false, true}, Case{"absent.png", true, false}}) {
        SCOPED_TRACE(std::string(c.name) + (c.markNonReadable ? " non-readable" : " readable"));
        auto done = std::make_shared<std::shared_ptr<Wait>>();
        host->StartCoroutine(WaitForTexture(Url(c.name), c.markNonReadable, done));
        ASSERT_TRUE(engine::testing::PumpFramesUntil(fx, [&] { return *done != nullptr; }));
        const auto& wait = **done;
        // The routine goes on after a failed download too. Success() must be asked first: for a
        // failure Result() throws and gives no null texture.
        EXPECT_EQ(wait.Success(), c.found);
        if (!c.found) {
            EXPECT_THROW(wait.Result(), rt::AggregateException);
            continue;
        }
        engine::Texture2D* texture = wait.Result();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), 3);
        EXPECT_EQ(texture->height(), 5);
        EXPECT_EQ(texture->isReadable(), !c.markNonReadable);
    }
}

TEST_F(VantorCacheTest, ACorruptImageIsFetchedOnceMoreUnlessItIsHashNamedOrRetryIsOff) {
    const std::string png = engine::testing::EncodePng(3, 3);
    const std::string junk = "certainly not an image";
    const std::string junkHashName = LowerHexOf(junk) + ".png";
    ServeInTurn("healed.png", {junk, png});
    ServeInTurn("broken.png", {junk});
    ServeInTurn("strict.png", {junk});
    // The name is the true digest of the junk, so the download passes its hash check and fails
    // only when it is decoded.
    Serve(junkHashName, junk);
    StartCache();
    struct Case {
        const char* name;
        std::string file;
        bool allowRetry;
        bool succeeds;
        int requests;
        bool hasHash;
    };
    // Two requests mean the first download and one retry. "healed.png" gets junk first and the
    // picture second; "broken.png" gets junk both times and must stop there instead of going on
    // for ever. For the hash-named file a new download could only bring the same bytes, so one
    // request is expected although retry is allowed.
    const Case cases[] = {
        {"a plain image healed by one retry", "healed.png", true, true, 2, false},
        {"a plain image corrupt twice", "broken.png", true, false, 2, false},
        {"retry not allowed", "strict.png", false, false, 1, false},
        {"a hash-named image fails at once", junkHashName, true, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = VantorCache::DownloadTextureAsync(Url(c.file), true, c.allowRetry);
        ASSERT_TRUE(Await(task));
        EXPECT_EQ(Requests(c.file), c.requests);
        if (c.succeeds) {
            ASSERT_TRUE(task.IsCompletedSuccessfully());
            EXPECT_EQ(task.GetResult()->width(), 3);
            EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "'" + c.file + "' (" + std::to_string(junk.size()) +
                                                                 " bytes) might be a corrupt texture, removing it and trying again"));
            EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "Retry of corrupt texture '" + c.file + "' successful"));
            continue;
        }
        ASSERT_TRUE(task.IsFaulted());
        auto error = task.Exception()->InnerExceptions().front();
        const auto* corrupt = rt::ExceptionAs<VantorCache::CorruptTextureException>(error);
        ASSERT_NE(corrupt, nullptr) << rt::ExceptionMessage(error);
        EXPECT_EQ(corrupt->URL, Url(c.file));
        EXPECT_EQ(corrupt->HasHash, c.hasHash);
        EXPECT_EQ(corrupt->Message(), "could not create texture from '" + Url(c.file) + "' with " +
                                          std::to_string(junk.size()) + " bytes");
    }
    // Only what is on disk counts: the removed corrupt copies went out of the count.
    std::int64_t onDisk = 0;
    // Adds up the real files for comparison with the cache's own count, which changed with every
    // download and removal in the four cases above.
    for (const auto& file : FileEntry::ListFiles(CacheFolder())) onDisk += file.Length;
    EXPECT_EQ(VantorCache::UsedBytes(), onDisk);
}

TEST(DownloadHandlerFileHashTest, TheDigestIsThereOnlyOnceTheBodyIsComplete) {
    // The process id keeps test runs that go on at the same time from writing to the same file.
    auto path = fs::path(::testing::TempDir()) / ("hash_handler_" + std::to_string(::getpid()));
    {
        // The block ends the handler's life before the file is read back, so its content is
        // complete on disk by then.
        DownloadHandlerFileHash handler(path, 1024);
        EXPECT_EQ(handler.MaxBlockSize(), 1024u);
        // The body comes as "ab" and "c"; its digest must equal that of "abc", so the boundaries
        // between blocks must not matter.
        EXPECT_TRUE(handler.Deliver("ab"));
        EXPECT_FALSE(handler.IsDone());
        try {
            (void)handler.Hash();
            ADD_FAILURE() << "no failure";
        } catch (const rt::InvalidOperationException& e) {
            EXPECT_EQ(e.Message(), "download is not finished");
        }
        EXPECT_TRUE(handler.Deliver("c"));
        handler.Finish();
        EXPECT_TRUE(handler.IsDone());
        EXPECT_EQ(handler.Hash().Value(), Sha256Hash::CreateFromText("abc").Value());
    }
    EXPECT_EQ(ReadAll(path), "abc");
    fs::remove(path);
    // The file is opened in the constructor, so a missing folder shows before any data is
    // delivered.
    EXPECT_THROW(DownloadHandlerFileHash(fs::path(::testing::TempDir()) / "no-such-folder" / "x", 1024), rt::IOException);
}

// --- start-up and trimming -------------------------------------------------------------------------

TEST_F(VantorCacheTest, TrimmingRemovesTheLeastRecentlyUsedFilesAndKeepsReadOnlyOnes) {
    // The remote value is given as text and set before StartCache(), which waits until the fetched
    // values are active and only then starts the cache.
    backend->SetRemoteConfig(Json{{"cache_size_bytes", std::to_string(3 * kMiB)}});
    StartCache([&] {
        // The ages decide the order, not the names or the order of creation. The read-only file is
        // the least recently used and so the first candidate; it must be passed over without
        // ending the search.
        PlaceFile(CacheFolder(), "oldest.png", kMiB, hours(24 * 9), true);
        PlaceFile(CacheFolder(), "older.png", kMiB, hours(24 * 3));
        PlaceFile(CacheFolder(), "old.png", kMiB, hours(5));
        PlaceFile(CacheFolder(), "new.png", kMiB, hours(1));
    });
    // 4 MiB against 3: the read-only file stays counted, "older" brings the count to exactly the limit,
    // which still counts as full, so "old" goes too.
    EXPECT_TRUE(fs::exists(CacheFolder() / "oldest.png"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "older.png"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "old.png"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "new.png"));
    EXPECT_EQ(VantorCache::UsedBytes(), 2 * kMiB);
    EXPECT_EQ(VantorCache::MaximumSizeBytes(), 3 * kMiB);
    EXPECT_EQ(VantorCache::FreeBytes(), kMiB);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "found read-only file in cache: oldest.png"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "erasing 'older.png', last used 3.00 days ago"));
    // Five hours are 300 minutes, so an age under a day is given in a smaller unit than the three
    // days above. The expected text breaks off after the point and leaves the decimals open.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "erasing 'old.png', last used 300."));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "VantorCache: initialized, 66.67% used, 1048576 bytes free"));
}

TEST_F(VantorCacheTest, TheSizeLimitHasAFloorOf2MiB) {
    // A limit of 0 taken as it stands would have the trim remove everything. Raised to 2 MiB it
    // leaves the 1 MiB file in place and 1 MiB free.
    backend->SetRemoteConfig(Json{{"cache_size_bytes", "0"}});
    StartCache([&] { PlaceFile(CacheFolder(), "keep.png", kMiB, hours(1)); });
    EXPECT_EQ(VantorCache::MaximumSizeBytes(), VantorCache::kMIN_CACHE_SIZE_BYTES);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "cache size is out of range at 0 bytes; setting to min of 2097152 bytes"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "keep.png"));
    EXPECT_EQ(VantorCache::FreeBytes(), kMiB);
}

TEST_F(VantorCacheTest, StartUpSweepsTemporaryFilesExceptReadOnlyOnes) {
    StartCache([&] {
        // The ending is compared with case, so "shout.TEMP" is an ordinary file to the sweep. Of
        // the four files one goes, and the other three count with 100 bytes each, the read-only
        // leftover included.
        PlaceFile(CacheFolder(), "clip.mp4.temp", 100, hours(1));
        PlaceFile(CacheFolder(), "locked.temp", 100, hours(1), true);
        PlaceFile(CacheFolder(), "shout.TEMP", 100, hours(1));
        PlaceFile(CacheFolder(), "clip.mp4", 100, hours(1));
    });
    EXPECT_FALSE(fs::exists(CacheFolder() / "clip.mp4.temp"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "locked.temp"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "shout.TEMP"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "clip.mp4"));
    EXPECT_EQ(VantorCache::UsedBytes(), 300);
}

class VantorCacheVersionTest : public VantorCacheTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VantorCacheVersionTest, ANewVersionWipesTheCacheOnlyWhenAskedTo) {
    const bool wipe = GetParam();
    // Set before the cache starts, because the decision to wipe is made once, during start-up.
    backend->SetRemoteConfig(Json{{"cache_clear_version_change", wipe ? "true" : "false"}});
    // The first run of a data folder counts as a new version.
    StartCache([&] {
        PlaceFile(CacheFolder(), "a.png", 1000, hours(1));
        PlaceFile(CacheFolder(), "pinned.png", 500, hours(1), true);
    });
    // A wipe passes over read-only files just as the trim does, so "pinned.png" stays in both
    // variants, with a warning when the cache is wiped.
    EXPECT_EQ(fs::exists(CacheFolder() / "a.png"), !wipe);
    EXPECT_TRUE(fs::exists(CacheFolder() / "pinned.png"));
    // The trim after the wipe counts only what remained.
    EXPECT_EQ(VantorCache::UsedBytes(), wipe ? 500 : 1500);
    // Compared with the flag, so the line must be there when wiping and must be absent otherwise.
    EXPECT_EQ(fx.HasLine(engine::LogType::Warning, "game version updated, wiping cache"), wipe);
    EXPECT_EQ(fx.HasLine(engine::LogType::Warning, "pinned.png is read only!"), wipe);
}

// Gives the two variants readable names, ending in "Wipe" and "Keep" instead of an index.
INSTANTIATE_TEST_SUITE_P(Flag, VantorCacheVersionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wipe" : "Keep"; });

TEST_F(VantorCacheTest, OldMediaFilesInTheDataFolderAreDeletedAtStartUp) {
    const fs::path data = fx.DataPath();
    fs::path target;
    StartCache([&] {
        // The ages of 15 and 13 days lie on either side of the age limit. The other files are 30
        // days old, so if one of them stays, its age is not the reason.
        PlaceFile(data, "promo.mp4", 10, hours(24 * 15));
        PlaceFile(data, "splash.mp4", 10, hours(24 * 15));
        PlaceFile(data, "recent.png", 10, hours(24 * 13));
        PlaceFile(data, "banner.jpg", 10, hours(24 * 30));
        PlaceFile(data, "Photo.PNG", 10, hours(24 * 30));
        PlaceFile(data, "notes.txt", 10, hours(24 * 30));
        // This file and "target.png" below are old media in subfolders. Both must stay, as the
        // clean-up looks at the data folder itself and does not go down into the folders in it.
        PlaceFile(CacheFolder(), "cached.mp4", 10, hours(24 * 30));
        fs::create_directories(data / "folder.mp4");
        FileEntry::SetLastAccessTimeUtc(data / "folder.mp4", now - hours(24 * 30));
        target = PlaceFile(data / "elsewhere", "target.png", 10, hours(24 * 30));
        // The link has a media name and leads to an old file. Neither the link nor its target may
        // be deleted.
        fs::create_symlink(target, data / "link.png");
    });
    struct Case {
        const char* name;
        fs::path path;
        bool kept;
    };
    const Case cases[] = {
        {"media not used for 15 days", data / "promo.mp4", false},
        {"old, but a splash file", data / "splash.mp4", true},
        {"used 13 days ago", data / "recent.png", true},
        {"old jpg", data / "banner.jpg", false},
        {"suffix compared with case", data / "Photo.PNG", true},
        {"not media", data / "notes.txt", true},
        {"inside the cache folder", CacheFolder() / "cached.mp4", true},
        {"a folder", data / "folder.mp4", true},
        {"a link", data / "link.png", true},
        {"what the link points at", target, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // symlink_status looks at the link itself. A plain exists() would follow it and report on
        // the target instead.
        EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), c.kept);
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "VantorCache: deleting old file 'promo.mp4' - hasn't been used in 15.0 days"));
}

TEST_F(VantorCacheTest, ADownloadThatFillsTheCacheTrimsOnceNoDownloadIsRegistered) {
    backend->SetRemoteConfig(Json{{"cache_size_bytes", std::to_string(2 * kMiB)}});
    const std::string body = Body(700 * 1024, 'f');
    Serve("big.bin", body);
    // 1536 KiB lie under the limit of 2048 KiB, so start-up leaves the file alone. The download
    // brings the count to 2236 KiB, and the file last used 48 hours ago is the one to go, which
    // leaves 700 KiB.
    StartCache([&] { PlaceFile(CacheFolder(), "stale.bin", 1536 * 1024, hours(48)); });
    EXPECT_EQ(VantorCache::UsedBytes(), 1536 * 1024);

    auto task = VantorCache::DownloadAsync(Url("big.bin"));
    ASSERT_TRUE(Await(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FailureOf(task);
    // The trim follows the download and may still be running when the task completes, so the test
    // goes on pumping until the count has dropped before it looks at the files.
    ASSERT_TRUE(RunUntil([] { return VantorCache::UsedBytes() == 700 * 1024; }));
    EXPECT_FALSE(fs::exists(CacheFolder() / "stale.bin"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "big.bin"));
}

} // namespace
