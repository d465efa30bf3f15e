#include "app/RunWatchdog.h"

#include <string>
#include <unistd.h>

namespace app {

bool RunWatchdog::SteadyClock::WaitUntil(TimePoint deadline, std::stop_token stop) {
    std::unique_lock lock(_mutex);
    _wake.wait_until(lock, stop, deadline, [] { return false; });
    return !stop.stop_requested() && Now() >= deadline;
}

RunWatchdog::RunWatchdog(TimePoint deadline, Clock& clock, std::function<void()> onExpired)
    : _thread([deadline, &clock, onExpired = std::move(onExpired)](std::stop_token stop) {
          // A wake-up before the deadline (a spurious one, a clock set back) waits again.
          while (!stop.stop_requested()) {
              if (clock.WaitUntil(deadline, stop)) {
                  onExpired();
                  return;
              }
          }
      }) {}

RunWatchdog::~RunWatchdog() {
    _thread.request_stop();
}

std::string RunWatchdog::Message(long timeoutSeconds) {
    return "tessary: the run reached its limit of " + std::to_string(timeoutSeconds) +
           " s of wall-clock time (--timeout)\n";
}

void RunWatchdog::EndProcess(long timeoutSeconds) {
    const std::string message = Message(timeoutSeconds);
    // write(2), not stdio: the main thread may be inside a stdio call on stderr.
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, message.data(), message.size());
    ::_exit(1);
}

} // namespace app
