/*
 * Streams a response body into a file while feeding the same bytes to a SHA-256 computation, so
 * the digest is ready when the transfer ends. The constructor opens the descriptor, ReceiveData
 * handles each block, CompleteContent closes the file and fixes the digest, and Hash hands it out
 * from then on. A descriptor of -1 marks the file as closed, which keeps it from being closed
 * twice.
 */
#include "sdk/Scripts/Data/Cache/DownloadHandlerFileHash.h"

#include "runtime/Exceptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace VantorSDK::Scripts::Data::Cache {

using SharedSDK::Scripts::Hashing::Sha256Hash;

DownloadHandlerFileHash::DownloadHandlerFileHash(const std::filesystem::path& filePath, std::size_t bufferSize)
    : engine::DownloadHandlerScript(bufferSize), _path(filePath) {
    _fileStream = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (_fileStream < 0)
        throw rt::IOException("Could not open '" + filePath.string() + "' for writing: " + std::strerror(errno));
}

DownloadHandlerFileHash::~DownloadHandlerFileHash() {
    if (_fileStream >= 0) ::close(_fileStream);
}

namespace {
bool WriteAll(int fd, std::string_view block) {
    while (!block.empty()) {
        ssize_t n = ::write(fd, block.data(), block.size());
        // A signal can interrupt write before it takes a byte; the same block is then tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take less than it was given: after 4096 of 10000 bytes the loop goes on with
        // the other 5904.
        block.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}
} // namespace

bool DownloadHandlerFileHash::ReceiveData(std::string_view block) {
    if (_fileStream < 0 || _isDone) return false;
    // Write-through: the digest takes the block and the file receives it unchanged.
    _sha256.Update(block);
    if (!WriteAll(_fileStream, block)) {
        SetError("Cannot write to the file " + _path.filename().string());
        ::close(_fileStream);
        _fileStream = -1;
        return false;
    }
    return true;
}

void DownloadHandlerFileHash::CompleteContent() {
    _isDone = true;
    if (_fileStream >= 0) {
        // close can be the first call to report a delayed write error, so its result is checked
        // too.
        if (::close(_fileStream) != 0) SetError("Cannot write to the file " + _path.filename().string());
        _fileStream = -1;
    }
    if (!_sha256.IsFinal()) _sha256.Final();
    _hashResult = Sha256Hash::Create(&_sha256);
}

Sha256Hash DownloadHandlerFileHash::Hash() const {
    if (!_isDone || !_hashResult) throw rt::InvalidOperationException("download is not finished");
    return *_hashResult;
}

} // namespace VantorSDK::Scripts::Data::Cache
