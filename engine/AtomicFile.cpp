/*
 * Prepares the whole file under a temporary name and renames it over the target; once a step
 * fails, the ok flag skips the remaining writes, flush and rename, but not the close.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

bool WriteFileAtomically(const fs::path& file, const std::string& text) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::string pattern = file.string() + ".tmp-XXXXXX";
    // Replaces the X characters in pattern itself, so temp must be read from it afterwards.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    const fs::path temp = pattern;
    bool ok = fd >= 0;
    // write may take fewer bytes than offered: if 4 of 10 go out, the next pass offers the other
    // 6.
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) {
        fs::rename(temp, file, ec);
        ok = !ec;
    }
    if (!ok && fd >= 0) fs::remove(temp, ec);
    return ok;
}

} // namespace engine
