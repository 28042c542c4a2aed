/*
 * Forks a child to run the work and collects its answer through a pipe. The parent polls the read
 * end until end of file, the deadline, an error, too many bytes or a refusal by the sink, then
 * reaps the child. The sink receives pieces before the outcome is known, so its caller must
 * discard them unless the status is eIsolatedDone.
 */
#include "platform/os/Isolated.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/Time.h"

namespace {

int64_t NowMs() { return static_cast<int64_t>(OsCounter() / (OsCounterFrequency() / 1000)); }

}  // namespace

bool OsWriteAll(int output, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t sent = 0;
  while (sent < size) {
    const ssize_t n = write(output, p + sent, size - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

OsIsolatedResult OsRunIsolated(OsIsolatedWork work, void* context, uint64_t limit, int64_t allowedMs,
                               OsIsolatedSink sink, void* sinkContext) {
  const OsIsolatedResult failed{eIsolatedFailed, -1};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return failed;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return failed;
  }
  if (child == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(work(context, fds[1]));
  }
  // While the parent held this write end open, read would never report end of file.
  close(fds[1]);
  bool complete = false, overflow = false, refused = false;
  uint64_t received = 0;
  const int64_t deadline = NowMs() + allowedMs;
  uint8_t chunk[65536];
  for (;;) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) break;
    pollfd p = {fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (n == 0) {
      complete = true;
      break;
    }
    // Tested before the sink is called: with limit 100 and 90 received, a piece of 20 is dropped
    // whole and the run fails.
    if (received + static_cast<uint64_t>(n) > limit) {
      overflow = true;
      break;
    }
    received += static_cast<uint64_t>(n);
    if (!sink(sinkContext, chunk, static_cast<size_t>(n))) {
      refused = true;
      break;
    }
  }
  close(fds[0]);
  // The kill comes before waitpid, which would otherwise wait for a child that may still be
  // looping.
  if (!complete) kill(child, SIGKILL);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (refused) return {eIsolatedRefused, -1};
  // Without the child's own word that it finished, its bytes count for nothing.
  if (waited != child || overflow || !complete || !WIFEXITED(status)) return failed;
  return {eIsolatedDone, WEXITSTATUS(status)};
}
