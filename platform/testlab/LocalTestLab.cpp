/*
 * Turns a results address into an open file descriptor, and ends a run either through the engine's
 * quit or through an abort. OpenResults strips the scheme, opens the path and hands the descriptor
 * to a ResultsFile, which owns it until destroyed.
 */
#include "platform/testlab/LocalTestLab.h"

#include "engine/Application.h"
#include "runtime/Exceptions.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::testlab {
namespace {

class ResultsFile final : public IResultsFile {
public:
    explicit ResultsFile(int fd) : _fd(fd) {}
    ~ResultsFile() override { ::close(_fd); }
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;

    // One system call may take fewer bytes than asked, so the loop drops what was taken and goes
    // on: 10 bytes with 4 taken leaves 6. An interrupted call is repeated; after another failure,
    // bytes already written stay in the file.
    bool Write(std::string_view text) override {
        // Written straight to the descriptor, unbuffered: a run that aborts next has its lines on disk.
        while (!text.empty()) {
            const ssize_t n = ::write(_fd, text.data(), text.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            text.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

private:
    int _fd;
};

constexpr std::string_view kFileScheme = "file://";

} // namespace

std::unique_ptr<IResultsFile> LocalTestLab::OpenResults(const std::string& address) {
    std::string_view path = address;
    if (path.substr(0, kFileScheme.size()) == kFileScheme) path.remove_prefix(kFileScheme.size());
    if (path.empty()) throw rt::ArgumentException("the results address names no file", "address");
    const int fd = ::open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw rt::Exception("cannot open the results file '" + std::string(path) + "': " + std::strerror(errno));
    return std::make_unique<ResultsFile>(fd);
}

void LocalTestLab::FinishActivity() { engine::Application::Quit(0); }

void LocalTestLab::AbortProcess() {
    if (_abort) {
        _abort();
        return;
    }
    // std::abort need not flush open streams, so buffered output is pushed out first.
    std::fflush(nullptr);
    std::abort();
}

} // namespace platform::testlab
