/*
 * Opens the target on first need, writes blocks through one stdio handle and closes it at
 * completion or abort; _failed stays set, so a closed file is not reopened after a failure.
 */
#include "engine/DownloadHandlerFile.h"

namespace engine {

DownloadHandlerFile::~DownloadHandlerFile() {
    if (_file) std::fclose(_file);
}

bool DownloadHandlerFile::Open() {
    if (_file) return true;
    if (_failed) return false;
    _file = std::fopen(_path.c_str(), "wb");
    if (!_file) {
        _failed = true;
        SetError("Cannot create the file " + _path.filename().string());
        return false;
    }
    return true;
}

bool DownloadHandlerFile::ReceiveData(std::string_view block) {
    if (!Open()) return false;
    if (std::fwrite(block.data(), 1, block.size(), _file) != block.size()) {
        _failed = true;
        SetError("Cannot write to the file " + _path.filename().string());
        return false;
    }
    return true;
}

void DownloadHandlerFile::CompleteContent() {
    Open(); // an empty body still gives a file
    if (_file) {
        // fclose flushes buffered bytes, so a full disk may show up only here; an earlier write
        // error keeps its text.
        if (std::fclose(_file) != 0 && !_failed) {
            _failed = true;
            SetError("Cannot write to the file " + _path.filename().string());
        }
        _file = nullptr;
    }
}

void DownloadHandlerFile::Abandon() {
    if (_file) {
        std::fclose(_file);
        _file = nullptr;
    }
    // Makes Open refuse from now on, so a later CompleteContent cannot recreate the removed file.
    _failed = true;
    if (_removeFileOnAbort) {
        std::error_code ec;
        std::filesystem::remove(_path, ec);
    }
}

} // namespace engine
