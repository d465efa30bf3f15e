#pragma once
// The file system's view of one file, as the media cache reads it: full path, name, extension, size,
// last-access time (UTC, whatever the file system records), the read-only attribute (no write
// permission for the owner) and whether a regular file is there. Only regular files count: links,
// folders and other kinds read as absent and are never listed. Any thread.
#include "runtime/TypeName.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Data::Cache {

struct FileEntry {
    using TimePoint = std::chrono::system_clock::time_point;

    std::string FullName;
    std::string Name;
    std::string Extension; // from the last '.' of the name, "" without one
    std::int64_t Length = 0;
    TimePoint LastAccessTimeUtc{};
    bool IsReadOnly = false;
    bool Exists = false;

    // The entry of the file at that path (Exists false when no regular file is there).
    static FileEntry Of(const std::filesystem::path& path);
    // The regular files directly in the folder, in listing order; IOException when it cannot be read.
    static std::vector<FileEntry> ListFiles(const std::filesystem::path& folder);
    // Sets the last-access time the file system records (the modification time stays).
    static void SetLastAccessTimeUtc(const std::filesystem::path& path, TimePoint time);
    // Clears or restores the owner's write permission.
    static void SetReadOnly(const std::filesystem::path& path, bool readOnly);
};

} // namespace VantorSDK::Scripts::Data::Cache

RT_TYPE_NAME(VantorSDK::Scripts::Data::Cache::FileEntry, "VantorSDK.Scripts.Data.Cache.FileEntry")
