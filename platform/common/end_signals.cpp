// The signals that ask a running program to end: SIGTERM (kill, a desktop session ending),
// SIGINT (Ctrl+C) and SIGHUP (its terminal closed). The handler only notes the first signal and
// writes a byte into a pipe; the window layer, at its next look at the queue, ends the game the
// orderly way. A second signal while that end runs ends the process at once, as the signal itself
// would have.
#include "platform/common/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/plat_sys.h"

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t gEndSignal = 0;
int gWake[2] = {-1, -1};

void OnEndSignal(int sig) {
  if (gEndSignal != 0) {
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  gEndSignal = sig;
  const int saved = errno;
  if (gWake[1] >= 0) {
    const char byte = 1;
    const ssize_t written = write(gWake[1], &byte, 1);
    (void)written;  // a full pipe has a byte to wake the loop already
  }
  errno = saved;
}

}  // namespace

void PlatEndSignalsCatch() {
  if (gWake[0] < 0 && pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kEndSignals) sigaction(sig, &action, nullptr);
}

void PlatEndSignalsRelease() {
  for (int sig : kEndSignals) signal(sig, SIG_DFL);
  gEndSignal = 0;
  EndSignalDrain();
}

int32_t PlatEndSignal() { return gEndSignal; }

int EndSignalWakeFd() { return gWake[0]; }

void EndSignalDrain() {
  char bytes[16];
  while (gWake[0] >= 0 && read(gWake[0], bytes, sizeof bytes) > 0) {
  }
}

const char* EndSignalName(int sig) {
  return sig == SIGTERM  ? "SIGTERM"
         : sig == SIGINT ? "SIGINT"
         : sig == SIGHUP ? "SIGHUP"
                         : "a signal";
}
