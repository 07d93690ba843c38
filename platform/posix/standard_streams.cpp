#include "platform/posix/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

void OpenClosedOnDevNull() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) return;
    if (null != descriptor) {
      dup2(null, descriptor);
      close(null);
    }
  }
}

// O_NONBLOCK set on the descriptor as inherited would reach the shell and the parent too,
// which share its open file description. Opened anew, the same pipe or terminal takes the
// flag for this process alone. A regular file never waits and would lose its offset or
// append mode; a socket cannot be opened anew.
void DropWritesThatWouldWait(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return;
  if (!S_ISFIFO(status.st_mode) && !(S_ISCHR(status.st_mode) && isatty(descriptor))) return;
  const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
  const int reopened = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (reopened < 0) return;
  dup2(reopened, descriptor);
  close(reopened);
}

}  // namespace

void posixOpenStandardStreams() {
  OpenClosedOnDevNull();
  DropWritesThatWouldWait(STDERR_FILENO);
  // With its reader gone, a pipe would end the program at the next message.
  signal(SIGPIPE, SIG_IGN);
}
