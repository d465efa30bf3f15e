#pragma once
// Writes the body straight to a file (created or truncated on the first block; an empty body gives an
// empty file). With removeFileOnAbort, a request that does not succeed leaves no file behind.
#include "engine/DownloadHandler.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace engine {

class DownloadHandlerFile final : public DownloadHandler {
public:
    explicit DownloadHandlerFile(std::filesystem::path path) : _path(std::move(path)) {}
    ~DownloadHandlerFile() override;
    static std::shared_ptr<DownloadHandlerFile> Create(std::filesystem::path path) {
        return std::make_shared<DownloadHandlerFile>(std::move(path));
    }

    const std::filesystem::path& path() const { return _path; }
    bool removeFileOnAbort() const { return _removeFileOnAbort; }
    void SetRemoveFileOnAbort(bool remove) { _removeFileOnAbort = remove; }
    bool ReceivesOnWorker() const override { return true; }
    // Request side: the request did not succeed (the file goes when removeFileOnAbort is set).
    void Abandon();

protected:
    bool ReceiveData(std::string_view block) override;
    void CompleteContent() override;

private:
    bool Open();
    std::filesystem::path _path;
    bool _removeFileOnAbort = false;
    std::FILE* _file = nullptr;
    bool _failed = false;
};

} // namespace engine
