#pragma once
// A download handler that writes the body to a file and computes its SHA-256 digest as the blocks
// arrive (blocks of at most the buffer size, on the main thread). Each block reaches the file when it
// arrives (no buffering of our own). Hash is there once the body is complete.
#include "SharedSDK/Scripts/Hashing/Sha256Hash.h"
#include "engine/DownloadHandlerScript.h"
#include "runtime/Crypto.h"
#include "runtime/TypeName.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace VantorSDK::Scripts::Data::Cache {

class DownloadHandlerFileHash final : public engine::DownloadHandlerScript {
public:
    // Opens filePath for writing, created when absent and not truncated (callers delete an old file
    // first); IOException when it cannot be opened.
    DownloadHandlerFileHash(const std::filesystem::path& filePath, std::size_t bufferSize);
    ~DownloadHandlerFileHash() override;

    // The digest of the body; InvalidOperationException "download is not finished" before that.
    SharedSDK::Scripts::Hashing::Sha256Hash Hash() const;
    bool IsDone() const { return _isDone; }

protected:
    bool ReceiveData(std::string_view block) override;
    void CompleteContent() override;

private:
    std::filesystem::path _path;
    int _fileStream = -1; // the file's descriptor
    rt::Sha256Computation _sha256;
    std::optional<SharedSDK::Scripts::Hashing::Sha256Hash> _hashResult;
    bool _isDone = false;
};

} // namespace VantorSDK::Scripts::Data::Cache

RT_TYPE_NAME(VantorSDK::Scripts::Data::Cache::DownloadHandlerFileHash,
             "VantorSDK.Scripts.Data.Cache.DownloadHandlerFileHash")
