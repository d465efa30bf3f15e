#include "app/MediaHost.h"

#include "SharedSDK/Scripts/Hashing/Sha256Hash.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace app {

namespace fs = std::filesystem;
using SharedSDK::Scripts::Hashing::Sha256Hash;

namespace {

std::string ContentTypeOf(const std::string& extension) {
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".mp4") return "video/mp4";
    return "application/octet-stream";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rt::IOException("Cannot read '" + path.string() + "'.");
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

MediaHost::MediaHost(fs::path folder) : _folder(std::move(folder)) {}

MediaHost::~MediaHost() { Stop(); }

void MediaHost::Start() {
    std::error_code ec;
    if (fs::is_directory(_folder, ec)) {
        for (fs::recursive_directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
            File file;
            file.relativePath = fs::relative(it->path(), _folder, ec);
            file.hash = rt::ToLowerInvariant(Sha256Hash::CreateFromFile(it->path()).Value());
            file.name = file.hash + rt::ToLowerInvariant(it->path().extension().string());
            _byName[file.name] = it->path();
            _files.push_back(std::move(file));
        }
        std::sort(_files.begin(), _files.end(), [](const File& a, const File& b) { return a.relativePath < b.relativePath; });
    }

    _server = std::make_unique<httplib::Server>();
    _server->Get(R"(/([0-9a-f]{64}(\.[a-z0-9]+)?))", [this](const httplib::Request& request, httplib::Response& response) {
        auto it = _byName.find(request.matches[1]);
        if (it == _byName.end()) {
            response.status = 404;
            return;
        }
        try {
            response.set_content(ReadFile(it->second), ContentTypeOf(it->second.extension().string()).c_str());
            std::lock_guard lock(_mutex);
            ++_served;
        } catch (...) {
            response.status = 500;
        }
    });
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw rt::IOException("The media host could not bind a port on 127.0.0.1.");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) throw rt::TimeoutException("The media host did not start.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void MediaHost::Stop() {
    if (_thread.joinable()) {
        _server->stop();
        _thread.join();
    }
}

std::string MediaHost::UrlOf(const File& file) const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/" + file.name;
}

int MediaHost::ServedCount() const {
    std::lock_guard lock(_mutex);
    return _served;
}

std::vector<platform::backend::DevelopmentBackend::Avatar> MediaHost::Avatars() const {
    std::vector<platform::backend::DevelopmentBackend::Avatar> avatars;
    for (const auto& file : _files) {
        auto parts = std::vector<fs::path>(file.relativePath.begin(), file.relativePath.end());
        if (parts.size() != 3 || parts[0] != "Avatars") continue;
        const std::string extension = rt::ToLowerInvariant(file.relativePath.extension().string());
        if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") continue;
        avatars.push_back({parts[1].string(), file.hash, UrlOf(file)});
    }
    return avatars;
}

} // namespace app
