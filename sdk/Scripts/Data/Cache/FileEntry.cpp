/*
 * Reads and changes the metadata of files through POSIX calls and std::filesystem. Of takes one
 * lstat snapshot of a path, and ListFiles applies it to each name in a folder. The setters change
 * the file on disk and leave entries already read as they were. Failing to list or change throws
 * IOException, while a path that cannot be examined just reads as absent.
 */
#include "sdk/Scripts/Data/Cache/FileEntry.h"

#include "runtime/Exceptions.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace VantorSDK::Scripts::Data::Cache {

namespace fs = std::filesystem;

namespace {

FileEntry::TimePoint FromTimespec(const timespec& time) {
    return FileEntry::TimePoint(std::chrono::duration_cast<FileEntry::TimePoint::duration>(
        std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

timespec ToTimespec(FileEntry::TimePoint time) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
    // Rounding down keeps tv_nsec from going negative for times before 1970: -1.5 s becomes -2 s
    // plus 500000000 ns.
    auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    timespec out{};
    out.tv_sec = static_cast<time_t>(seconds.count());
    out.tv_nsec = static_cast<long>((since - seconds).count());
    return out;
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw rt::IOException(what + " '" + path.string() + "': " + std::strerror(error));
}

} // namespace

FileEntry FileEntry::Of(const fs::path& path) {
    FileEntry entry;
    entry.FullName = path.string();
    entry.Name = path.filename().string();
    auto dot = entry.Name.find_last_of('.');
    entry.Extension = dot == std::string::npos ? std::string() : entry.Name.substr(dot);
    struct stat info {};
    // lstat examines a link itself and not its target, so a link fails the regular-file test. The
    // names are already filled in by then; size, time and flags keep their defaults.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return entry;
    entry.Exists = true;
    entry.Length = static_cast<std::int64_t>(info.st_size);
    entry.LastAccessTimeUtc = FromTimespec(info.st_atim);
    entry.IsReadOnly = (info.st_mode & S_IWUSR) == 0;
    return entry;
}

std::vector<FileEntry> FileEntry::ListFiles(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) throw rt::IOException("Could not list the folder '" + folder.string() + "': " + ec.message());
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    // A failed increment also turns the iterator into the end iterator, which can end the loop
    // before its own test, so the error is checked again here. A partial list is not returned.
    if (ec) throw rt::IOException("Could not list the folder '" + folder.string() + "': " + ec.message());
    // The file system gives names in no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    std::vector<FileEntry> files;
    for (const auto& name : names) {
        auto entry = Of(folder / name);
        // This also drops a file that was deleted after its name was read.
        if (entry.Exists) files.push_back(std::move(entry));
    }
    return files;
}

void FileEntry::SetLastAccessTimeUtc(const fs::path& path, TimePoint time) {
    timespec times[2];
    times[0] = ToTimespec(time);
    times[1].tv_sec = 0;
    times[1].tv_nsec = UTIME_OMIT;
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        Fail("Could not set the access time of", path, errno);
}

void FileEntry::SetReadOnly(const fs::path& path, bool readOnly) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write, readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
    if (ec) throw rt::IOException("Could not change the permissions of '" + path.string() + "': " + ec.message());
}

} // namespace VantorSDK::Scripts::Data::Cache
