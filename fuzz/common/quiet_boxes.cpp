// Linked into every fuzz target: the message boxes a target shows (thousands in a run) are
// counted instead of printed, and the count is one line on the output stream when the run ends
// (./run fuzz keeps the targets' own lines on the error stream out of the logs).
#include <cstdio>
#include <cstdlib>

#include "platform/headless/box_host.h"

namespace {

void ReportBoxes() {
  std::printf("fuzz: %lld message boxes shown\n", static_cast<long long>(PlatBoxQuietCount()));
}

[[maybe_unused]] const bool gQuiet = [] {
  PlatBoxSetQuiet(true);
  std::atexit(ReportBoxes);
  return true;
}();

}  // namespace
