/*
 * Hashes the files of a folder once at start and serves them from a loopback HTTP or HTTPS server,
 * next to a probe page, message pages and referral pages. Start fills the file list and name map,
 * registers the routes, binds a port and runs the server on its own thread; Stop ends and joins
 * that thread. A file request goes from its digest name through the map to a read that refuses
 * links and a check of its ranges. The backend pointer and served count are shared under the
 * mutex. Addresses need the port that Start sets.
 */
#include "app/MediaHost.h"

#include "engine/LoopbackCertificate.h"

#include "SharedSDK/Scripts/Extensions/UriExtensions.h"
#include "SharedSDK/Scripts/Hashing/Sha256Hash.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

namespace app {

namespace fs = std::filesystem;
using SharedSDK::Scripts::Hashing::Sha256Hash;

namespace {

// Text as HTML shows it, nothing in it read as markup.
std::string HtmlEscaped(const std::string& text) {
    // One pass over the source text, so the ampersand of an entity just written is not escaped a
    // second time.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ContentTypeOf(const std::string& extension) {
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".mp4") return "video/mp4";
    return "application/octet-stream";
}

// An open descriptor, closed with its owner.
struct Descriptor {
    // A negative value means nothing is open, so the result of a failed open can be stored as it
    // is and the destructor skips it. Copying is deleted because two owners would close the same
    // number twice, and by then it may belong to another file.
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The bytes of a regular file at relative under folder, opened one step at a time without following a
// link at any step: a file or folder replaced by a link after start is not served. Nothing for any
// other file.
std::optional<std::string> ReadBeneath(const fs::path& folder, const fs::path& relative) {
    // The base folder may itself be a link, since this open carries no O_NOFOLLOW. For
    // Avatars/Animals/cat.png the loop then opens Avatars and Animals, and the last step is opened
    // as the file.
    Descriptor at(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.fd < 0) return std::nullopt;
    const std::vector<fs::path> steps(relative.begin(), relative.end());
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        Descriptor next(::openat(at.fd, steps[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd < 0) return std::nullopt;
        // After the swap next holds the parent folder and closes it at the end of this pass, so at
        // most two folders are open at once.
        std::swap(at.fd, next.fd);
    }
    if (steps.empty()) return std::nullopt;
    // O_NONBLOCK keeps the open from hanging on a named pipe put in the file's place. The type is
    // checked on the open descriptor, so the file checked is the file read.
    Descriptor file(::openat(at.fd, steps.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        // A signal can interrupt a read before it yields bytes, and the read is then repeated;
        // another error throws, which the file route turns into a 500.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw rt::IOException("Cannot read '" + (folder / relative).string() + "'.");
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// Whether the parts of a Range request stay within one copy of a file of size bytes: at most
// MediaHost::kMaxRanges parts, of no more bytes together than the file holds.
bool RangesFit(const httplib::Ranges& ranges, size_t size) {
    if (ranges.size() > MediaHost::kMaxRanges) return false;
    const auto total = static_cast<long long>(size);
    long long asked = 0;
    for (const auto& [first, last] : ranges) {
        // An open end arrives as -1. For 1000 bytes, "-200" is (-1, 200) and asks for 200, "900-"
        // is (900, -1) and asks for 100, "900-2000" is cut at byte 999 and asks for 100, and a
        // start at 1000 or later asks for 0.
        long long length;
        if (first < 0) length = std::min<long long>(last, total); // the last bytes
        else if (last < 0) length = std::max<long long>(total - first, 0);
        else length = std::max<long long>(std::min<long long>(last, total - 1) - first + 1, 0);
        asked += length;
        // Parts 0-599 and 500-999 of 1000 bytes add up to 1100 and are refused. No single length
        // exceeds the file's size, so testing after each addition also keeps the sum from
        // overflowing.
        if (asked > total) return false;
    }
    return true;
}

std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // Quotes are replaced as well because OffersSection puts the result inside quoted
        // attributes, where a bare quote would end the value.
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The id token of an "Authorization: Bearer <token>" header; empty without one.
std::string BearerToken(const httplib::Request& request) {
    const std::string value = request.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    // A missing header and another scheme both give an empty token, and the message route then
    // does not ask the backend.
    return value.starts_with(kScheme) ? value.substr(kScheme.size()) : std::string();
}

// The reward offers of the main page: one that can still be used is a "msgcenter" link of its action,
// which the web view hands to the app when the player taps it; a used or ended one says so.
std::string OffersSection(const std::vector<platform::backend::DevelopmentBackend::OfferView>& offers) {
    using Offer = platform::backend::DevelopmentBackend::OfferView;
    if (offers.empty()) return {};
    std::string list = "<h2>Offers</h2><ul class=\"offers\">";
    for (const Offer& offer : offers) {
        const bool gift = offer.Type == Offer::Kind::Gift;
        char amount[32];
        // A gift of 250 reads "250 points" and a multiplier of 1.5 reads "1.5x points"; %g drops
        // trailing zeros, so 2 gives "2x points".
        std::snprintf(amount, sizeof amount, gift ? "%.0f points" : "%gx points", offer.Amount);
        // Used is tested before Ended, so an offer that is both reads "redeemed" or "activated",
        // not "expired". An empty state means it is still open, and only then is a link written.
        const std::string state = offer.Used ? (gift ? "redeemed" : "activated") : offer.Ended ? "expired" : "";
        list += "<li class=\"" + std::string(gift ? "gift" : "multiplier") + "\" data-id=\"" + EscapeHtml(offer.Id) + "\">";
        if (state.empty()) {
            const std::string link = gift ? "msgcenter://redeemVantorPointsGift?giftId=" : "msgcenter://activateMultiplier?multiplierId=";
            // The id is encoded for two readers: first as a query value, so an "&" or "=" in it
            // cannot split the link, then with the whole link as an HTML attribute.
            list += "<a href=\"" + EscapeHtml(link + SharedSDK::Scripts::Extensions::UriExtensions::FormEncode(offer.Id)) + "\">" +
                    (gift ? "Redeem " : "Activate ") + amount + "</a>";
        } else {
            list += std::string(amount) + ": " + state;
        }
        list += "</li>";
    }
    return list + "</ul>";
}

// The title is escaped here but the body goes in as it is, so callers must escape the text they
// put in it.
std::string Page(const std::string& title, const std::string& body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) + "</title></head><body><h1>" +
           EscapeHtml(title) + "</h1>" + body + "</body></html>";
}

} // namespace

MediaHost::MediaHost(fs::path folder) : _folder(std::move(folder)) {}

MediaHost::~MediaHost() { Stop(); }

void MediaHost::Start() {
    std::error_code ec;
    if (fs::is_directory(_folder, ec)) {
        for (fs::recursive_directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
            // is_regular_file follows links and accepts a link to a file, hence the separate test
            // that leaves links out.
            if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
            File file;
            file.relativePath = fs::relative(it->path(), _folder, ec);
            // Lower case is required: the file route's pattern matches only lower-case digits and
            // extensions. Photo.PNG is served as its digest followed by ".png".
            file.hash = rt::ToLowerInvariant(Sha256Hash::CreateFromFile(it->path()).Value());
            file.name = file.hash + rt::ToLowerInvariant(it->path().extension().string());
            // Two files with the same bytes and extension share one name. The later path replaces
            // the earlier, which changes nothing for a client as the bytes are equal.
            _byName[file.name] = file.relativePath;
            _files.push_back(std::move(file));
        }
        // A directory walk has no set order; sorting gives Files and Avatars the same order for
        // the same folder.
        std::sort(_files.begin(), _files.end(), [](const File& a, const File& b) { return a.relativePath < b.relativePath; });
    }

    if (_certificateFile.empty()) {
        _server = std::make_unique<httplib::Server>();
    } else {
        // The one file holds the certificate and its key.
        _server = std::make_unique<httplib::SSLServer>(_certificateFile.c_str(), _certificateFile.c_str());
        // The library reports a certificate it cannot load through is_valid, not by throwing, so
        // this stops the start before a port is bound.
        if (!_server->is_valid()) throw rt::IOException("The media host cannot serve under " + _certificateFile.string());
    }
    // One request at a time, each connection closed after its answer (so a kept-alive one cannot hold
    // the only worker): the library's workers touch shared state ThreadSanitizer reports as racing when
    // two requests overlap, and a development host has no need to serve in parallel.
    _server->new_task_queue = [] { return new httplib::ThreadPool(1); };
    _server->set_keep_alive_max_count(1);
    _server->Get(R"(/([0-9a-f]{64}(\.[a-z0-9]+)?))", [this](const httplib::Request& request, httplib::Response& response) {
        // The map is filled before the server's thread starts and no handler changes it, so it is
        // read without the mutex.
        auto it = _byName.find(request.matches[1]);
        if (it == _byName.end()) {
            response.status = 404;
            return;
        }
        try {
            auto bytes = ReadBeneath(_folder, it->second);
            if (!bytes) {
                response.status = 404;
                return;
            }
            // Ranges that would answer more than the file holds (many or overlapping parts) are refused.
            if (!RangesFit(request.ranges, bytes->size())) {
                response.status = 416;
                response.set_header("Content-Range", "bytes */" + std::to_string(bytes->size()));
                return;
            }
            // The whole file becomes the content and the library cuts the requested ranges out of
            // it. The move empties bytes, so its size has to be read before this line.
            response.set_content(std::move(*bytes), ContentTypeOf(it->second.extension().string()).c_str());
            std::lock_guard lock(_mutex);
            ++_served;
        } catch (...) {
            response.status = 500;
        }
    });
    _server->Get("/probe", [this](const httplib::Request&, httplib::Response& response) {
        response.status = _refuseProbe ? 503 : 200;
        response.set_content(_refuseProbe ? "offline" : "online", "text/plain");
    });
    // The development message center: a page per address, nothing read from the request but the id, the
    // seen flag and the bearer token, which the backend checks.
    _server->Get(R"(/nc/((push|popup)/([0-9]{1,9})/)?)", [this](const httplib::Request& request, httplib::Response& response) {
        // Group 2 is "push" or "popup" and group 3 the message number. Both are empty for plain
        // /nc/, which selects the main page. Nine digits at most keep stoll from overflowing.
        const std::string kind = request.matches[2];
        std::shared_ptr<platform::backend::DevelopmentBackend> backend;
        {
            std::lock_guard lock(_mutex);
            // The shared pointer keeps the backend alive until this request is answered. The mutex
            // is released before the backend is called, so ServeMessagesOf does not wait for a
            // page to be built.
            backend = _messages.lock();
        }
        if (!backend) {
            response.status = 503;
            response.set_content(Page("Messages are not available", ""), "text/html");
            return;
        }
        const std::string token = BearerToken(request);
        try {
            platform::backend::DevelopmentBackend::MessageView view;
            if (!token.empty())
                view = kind.empty() ? backend->OpenMessageCenter(token)
                                    : backend->OpenMessage(token, std::stoll(request.matches[3]),
                                                           kind == "popup" && request.get_param_value("popupSeen") == "true");
            if (!view.Authorized) {
                response.status = 401;
                response.set_content(Page("Sign in to see your messages", ""), "text/html");
                return;
            }
            if (kind.empty()) {
                std::string list = "<ul>";
                for (const auto& m : view.Messages)
                    list += "<li class=\"" + std::string(m.Read ? "read" : "new") + "\" data-mid=\"" + std::to_string(m.Mid) +
                            "\"><h2>" + EscapeHtml(m.Title) + "</h2><p>" + EscapeHtml(m.Text) + "</p></li>";
                // Without messages the list opened above is dropped for the plain sentence; the
                // offers follow in both cases.
                response.set_content(Page("Messages", (view.Messages.empty() ? "<p>No messages yet.</p>" : list + "</ul>") +
                                                          OffersSection(view.Offers)),
                                     "text/html");
                return;
            }
            if (view.Messages.empty()) {
                response.status = 404;
                response.set_content(Page("This message is no longer here", ""), "text/html");
                return;
            }
            const auto& m = view.Messages.front();
            response.set_content(Page(m.Title, "<p data-mid=\"" + std::to_string(m.Mid) + "\">" + EscapeHtml(m.Text) + "</p>"),
                                 "text/html");
        } catch (const std::exception&) {
            response.status = 500;
        }
    });
    // The development referral pages: the referral page shows the link it was given (escaped: the query
    // is outside input), the points history a title.
    _server->Get("/referral/", [](const httplib::Request& request, httplib::Response& response) {
        const std::string link = request.has_param("referralUrl") ? request.get_param_value("referralUrl") : "";
        response.set_content("<!doctype html><html><head><title>Referral Details</title></head><body><h1>Referral "
                             "Details</h1><p id=\"referral-link\">" + HtmlEscaped(link) + "</p></body></html>",
                             "text/html");
    });
    _server->Get("/ledger/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<!doctype html><html><head><title>Points History</title></head><body><h1>Points "
                             "History</h1></body></html>",
                             "text/html");
    });
    // The port is bound here, after the routes are set and before the thread starts, so Origin is
    // complete and no request can meet a half-built set of handlers.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw rt::IOException("The media host could not bind a port on 127.0.0.1.");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Start returns only once the server reports that it runs, so the caller can use its addresses
    // at once; after 5 seconds it gives up.
    while (!_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) throw rt::TimeoutException("The media host did not start.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void MediaHost::Stop() {
    // The check lets Stop run twice, or without a Start, as the destructor may do. The join
    // matters because the handlers hold this object and must end before its members go.
    if (_thread.joinable()) {
        _server->stop();
        _thread.join();
    }
}

void MediaHost::ServeMessagesOf(std::weak_ptr<platform::backend::DevelopmentBackend> backend) {
    std::lock_guard lock(_mutex);
    _messages = std::move(backend);
}

void MediaHost::ServeOverHttps(const std::filesystem::path& certificateFile) {
    // If loading or making the certificate throws, the path below stays unset and the host keeps
    // to plain http.
    _certificatePem = engine::LoopbackCertificate::LoadOrMake(certificateFile).certificatePem;
    _certificateFile = certificateFile;
}

std::string MediaHost::Origin() const {
    // The port is 0 until Start has bound one, so addresses taken earlier lead nowhere.
    return std::string(_certificateFile.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(_port);
}

std::string MediaHost::UrlOf(const File& file) const { return Origin() + "/" + file.name; }

std::string MediaHost::ProbeUrl() const { return Origin() + "/probe"; }

int MediaHost::ServedCount() const {
    std::lock_guard lock(_mutex);
    return _served;
}

std::vector<platform::backend::DevelopmentBackend::Avatar> MediaHost::Avatars() const {
    std::vector<platform::backend::DevelopmentBackend::Avatar> avatars;
    for (const auto& file : _files) {
        auto parts = std::vector<fs::path>(file.relativePath.begin(), file.relativePath.end());
        // Avatars/Animals/cat.png has three parts and gives the category Animals; a picture
        // directly under Avatars or in a deeper folder is left out.
        if (parts.size() != 3 || parts[0] != "Avatars") continue;
        const std::string extension = rt::ToLowerInvariant(file.relativePath.extension().string());
        if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") continue;
        avatars.push_back({parts[1].string(), file.hash, UrlOf(file)});
    }
    return avatars;
}

nlohmann::ordered_json MediaHost::WithUrls(const nlohmann::ordered_json& list) const {
    if (list.is_array()) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& entry : list) out.push_back(WithUrls(entry));
        return out;
    }
    // Numbers, strings and other plain values end the recursion and are copied as they are.
    if (!list.is_object()) return list;
    auto out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : list.items()) {
        // An entry with "file": "clips/a.mp4" and a title gets a "url" in the same position and
        // keeps its title. This applies at each depth, since other values are passed back through
        // this method.
        if (key != "file") {
            out[key] = WithUrls(value);
            continue;
        }
        // A "file" that is not a string is dropped without a "url", like the name of a file that
        // was not found at start.
        if (!value.is_string()) continue;
        for (const auto& file : _files)
            if (file.relativePath.generic_string() == value.get<std::string>()) out["url"] = UrlOf(file);
    }
    return out;
}

} // namespace app
