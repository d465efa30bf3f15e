#pragma once
// The development media host: serves the files of a folder (assets/Media) on 127.0.0.1, on a port the
// system picks, each under the SHA-256 digest of its bytes: /<64 lower-case hexadecimal digits> and the
// file's extension. Only the files found at start are served, by those names; nothing in a request
// becomes a path, and a file (or a folder on its way) replaced by a link after start is not served. A
// Range request answers at most kMaxRanges parts and no more bytes than the file holds (416 otherwise).
// Pictures under Avatars/<category>/ make the development avatar catalogue. It also serves the
// development message center's pages: the main page under /nc/, a pushed message under /nc/push/<mid>/
// and a pop-up under /nc/popup/<mid>/, each for the player of the request's bearer id token, checked by
// the development backend (401 without a valid one; 404 for a message the player does not have): the
// main page marks the player's messages read and offers the settings' gifts and multipliers (a
// "msgcenter" link each while the player can still use it), a pop-up asked for with popupSeen=true marks
// it seen.
// The referral pages are /referral/ and /ledger/. Served over https, its certificate for 127.0.0.1 is
// made once in the data folder and shared by every program on that folder.
#include "platform/backend/DevelopmentBackend.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace app {

class MediaHost {
public:
    struct File {
        std::filesystem::path relativePath;
        std::string hash; // lower-case hexadecimal SHA-256 of the bytes
        std::string name; // what the host serves it as: hash and extension
    };

    static constexpr size_t kMaxRanges = 16;

    explicit MediaHost(std::filesystem::path folder);
    ~MediaHost();
    MediaHost(const MediaHost&) = delete;
    MediaHost& operator=(const MediaHost&) = delete;

    // Reads the folder (a missing folder serves nothing) and starts serving; rt::IOException when no
    // port can be bound.
    void Start();
    void Stop();
    // Before Start: serve over https under the certificate kept in that file (made there when missing).
    void ServeOverHttps(const std::filesystem::path& certificateFile);
    // The backend whose players' messages the message center's pages show (any time, also while serving);
    // without one, or once it is gone, the pages answer 503.
    void ServeMessagesOf(std::weak_ptr<platform::backend::DevelopmentBackend> backend);
    // The certificate (PEM) clients trust for https; empty over http.
    const std::string& CertificatePem() const { return _certificatePem; }
    // "http://127.0.0.1:<port>" or the https one.
    std::string Origin() const;
    // The development referral page (showing its "referralUrl") and points history, without the "/" the
    // web view adds.
    std::string ReferralPageUrl() const { return Origin() + "/referral"; }
    std::string LedgerUrl() const { return Origin() + "/ledger"; }

    int port() const { return _port; }
    const std::vector<File>& Files() const { return _files; }
    std::string UrlOf(const File& file) const;
    // Requests answered with a file so far (any thread).
    int ServedCount() const;
    // The page the connectivity watchdog probes: 200, or 503 once refused (an offline device).
    std::string ProbeUrl() const;
    void RefuseProbe(bool refuse) { _refuseProbe = refuse; }
    // The avatar catalogue: the PNG and JPEG pictures under Avatars/<category>/, by category and name.
    std::vector<platform::backend::DevelopmentBackend::Avatar> Avatars() const;
    // A media list whose entries name their file under the folder ("file", "/"-separated) with each
    // entry's "file" replaced by the "url" the host serves it at; a file the host does not serve gives
    // no "url" (the app drops such an entry). Other values are kept as they are.
    nlohmann::ordered_json WithUrls(const nlohmann::ordered_json& list) const;

private:
    std::filesystem::path _folder;
    std::filesystem::path _certificateFile;
    std::string _certificatePem;
    std::vector<File> _files;
    std::map<std::string, std::filesystem::path> _byName; // served name -> its path under the folder
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    int _served = 0;
    std::atomic<bool> _refuseProbe{false};
    std::weak_ptr<platform::backend::DevelopmentBackend> _messages; // under _mutex
};

} // namespace app
