// Linked into every fuzz target: the message boxes a target shows (thousands in a run) are
// counted instead of printed, and the count is one line on the error stream when the run ends.
#include <cstdio>
#include <cstdlib>

#include "platform/headless/box_host.h"

namespace {

void ReportBoxes() {
  std::fprintf(stderr, "fuzz: %lld message boxes shown\n",
               static_cast<long long>(PlatBoxQuietCount()));
}

[[maybe_unused]] const bool gQuiet = [] {
  PlatBoxSetQuiet(true);
  std::atexit(ReportBoxes);
  return true;
}();

}  // namespace
