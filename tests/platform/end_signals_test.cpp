// The end signals: the first SIGTERM, SIGINT or SIGHUP is noted for the orderly end and the
// process goes on; a second one while that end runs ends the process at once, by that signal.
// Each case runs in a child process of its own, which the signals may end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <vector>

#include "platform/plat_sys.h"

namespace {

struct SignalCase {
  const char* name;
  std::vector<int> sent;
  int noted;   // the signal noted for the end, when the child lives on
  int killer;  // the signal that ended the child at once, 0 none
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class EndSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndSignals, TheFirstIsNotedAndASecondEndsAtOnce) {
  const SignalCase& c = GetParam();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PlatEndSignalsCatch();
    for (int sig : c.sent) raise(sig);
    _exit(PlatEndSignal() == c.noted ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (c.killer != 0) {
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.killer);
  } else {
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the signal noted is not " << c.noted;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndSignals,
    ::testing::Values(SignalCase{"Term", {SIGTERM}, SIGTERM, 0},
                      SignalCase{"Int", {SIGINT}, SIGINT, 0},
                      SignalCase{"Hup", {SIGHUP}, SIGHUP, 0},
                      SignalCase{"TermTwice", {SIGTERM, SIGTERM}, SIGTERM, SIGTERM},
                      SignalCase{"HupThenInt", {SIGHUP, SIGINT}, SIGHUP, SIGINT}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Released, the signals have their default handling again and none is remembered.
TEST(EndSignalsRelease, ForgetsTheSignalAndGivesTheDefaultBack) {
  PlatEndSignalsCatch();
  raise(SIGHUP);
  EXPECT_EQ(PlatEndSignal(), SIGHUP);
  PlatEndSignalsRelease();
  EXPECT_EQ(PlatEndSignal(), 0);
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
